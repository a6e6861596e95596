#pragma once
// The part of the place index that comes from places.json alone, read and
// parsed on a worker while the vault loads; the place notes from the load
// are entered into it afterwards.
#include <span>
#include <string>

#include <tbb/task_group.h>

#include "notes/place.h"
#include "places/gazetteer.h"
#include "platform/open_folder.h"

namespace zr::app {

class PlaceIndexPrefetch {
 public:
  // Starts the read of the places.json of the vault folder `folder`, held
  // open (named `vault`); `folder` outlives this.
  PlaceIndexPrefetch(const platform::OpenFolder& folder, std::string vault);
  // Waits for the read when it was never taken; a fault of the read is then
  // dropped, as the command has already ended another way.
  ~PlaceIndexPrefetch();
  PlaceIndexPrefetch(const PlaceIndexPrefetch&) = delete;
  PlaceIndexPrefetch& operator=(const PlaceIndexPrefetch&) = delete;

  // Waits for the read (rethrowing its fault, out of memory among them) and
  // returns the whole index with `notes` entered. Called at most once.
  places::Gazetteer take(std::span<const notes::PlaceNote> notes);

 private:
  const platform::OpenFolder& folder_;
  std::string vault_;
  places::Gazetteer gazetteer_;
  tbb::task_group reading_;
  bool waited_ = false;
};

}  // namespace zr::app
