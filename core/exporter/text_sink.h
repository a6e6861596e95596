#pragma once
// Where an exporter puts the file's text: piece by piece, in file order.
#include <functional>
#include <string_view>

namespace zr::exporter {

// Takes the next piece of the file; false once the text can go nowhere (a
// failed write), and the exporter stops making the rest.
using TextSink = std::function<bool(std::string_view)>;

}  // namespace zr::exporter
