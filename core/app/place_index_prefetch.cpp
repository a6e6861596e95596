/*
 * Starts reading places.json on a task group at construction; take waits, adds the place notes and
 * moves the index out.
 */
#include "app/place_index_prefetch.h"

#include <utility>

namespace zr::app {

PlaceIndexPrefetch::PlaceIndexPrefetch(const platform::OpenFolder& folder, std::string vault)
    : folder_(folder), vault_(std::move(vault)) {
  reading_.run([this] { gazetteer_ = places::load_gazetteer_file(folder_, vault_); });
}

PlaceIndexPrefetch::~PlaceIndexPrefetch() {
  // After take, the group has already been waited on; otherwise a fault of the read is dropped
  // here.
  if (waited_) return;
  try {
    reading_.wait();
  } catch (...) {
  }
}

places::Gazetteer PlaceIndexPrefetch::take(std::span<const notes::PlaceNote> notes) {
  // Set before the wait, so the destructor skips its own wait even when this one throws.
  waited_ = true;
  reading_.wait();
  places::add_place_notes(gazetteer_, notes);
  return std::move(gazetteer_);
}

}  // namespace zr::app
