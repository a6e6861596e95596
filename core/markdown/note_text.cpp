#include "markdown/note_text.h"

#include "text/text.h"

namespace zr::markdown {
namespace {

struct Block {
  std::string_view rest;  // the text after the opening line
  std::size_t close = 0;  // offset in `rest` of the line feed before the closing "---"
};

std::optional<Block> find_block(std::string_view note) {
  std::string_view s = text::trim_start(note);
  std::size_t open;
  if (s.starts_with("---\n")) {
    open = 4;
  } else if (s.starts_with("---\r\n")) {
    open = 5;
  } else {
    return std::nullopt;
  }
  std::string_view rest = s.substr(open);
  std::size_t close = rest.find("\n---");
  if (close == std::string_view::npos) return std::nullopt;
  return Block{rest, close};
}

}  // namespace

std::optional<std::string_view> split_front_matter(std::string_view note) {
  auto block = find_block(note);
  if (!block) return std::nullopt;
  std::string_view fm = block->rest.substr(0, block->close);
  while (!fm.empty() && fm.back() == '\r') fm.remove_suffix(1);
  return fm;
}

namespace {

// The body after the closing line that begins at `rest[close]`.
std::optional<std::string> body_after(std::string_view rest, std::size_t close) {
  std::string_view after = rest.substr(close + 4);
  std::size_t eol = after.find('\n');
  if (eol == std::string_view::npos) return std::nullopt;
  std::string_view body = text::trim(after.substr(eol + 1));
  if (body.empty()) return std::nullopt;
  // Copied in runs between carriage returns; one before a line feed is left out.
  std::string out;
  out.reserve(body.size());
  std::size_t from = 0;
  for (std::size_t cr = body.find('\r'); cr != std::string_view::npos; cr = body.find('\r', cr + 1)) {
    if (cr + 1 < body.size() && body[cr + 1] == '\n') {
      out.append(body.substr(from, cr - from));
      from = cr + 1;
    }
  }
  out.append(body.substr(from));
  return out;
}

}  // namespace

std::optional<std::string> note_body_after_front_matter(std::string_view note) {
  auto block = find_block(note);
  if (!block) return std::nullopt;
  return body_after(block->rest, block->close);
}

std::optional<std::string> note_body_after_front_matter(std::string_view note, std::string_view front) {
  // The front matter begins the block; only carriage returns stand between
  // its end and the first line feed followed by "---".
  const std::string_view rest(front.data(), static_cast<std::size_t>(note.data() + note.size() - front.data()));
  const std::size_t close = rest.find("\n---", front.size());
  if (close == std::string_view::npos) return std::nullopt;
  return body_after(rest, close);
}

namespace {

// The type of a clean document whose root mapping reads plainly, told from
// its nodes: what the reading below gives it. None when only that reading can
// tell (no such root, or no scalar `type`).
std::optional<TypeHint> plain_type_hint(const yaml::Document& doc) {
  if (doc.error() || doc.more_documents() || doc.root() == yaml::kNoNode) return std::nullopt;
  const yaml::Node& root = doc.node(doc.root());
  if (root.kind != yaml::NodeKind::Mapping || !root.plain) return std::nullopt;
  for (std::uint32_t i = 0; i + 1 < root.child_count; i += 2) {
    if (doc.node(doc.child(root, i)).text != "type") continue;
    const yaml::Node& value = doc.node(doc.child(root, i + 1));
    if (value.kind != yaml::NodeKind::Scalar) return std::nullopt;
    return TypeHint{std::string(value.text)};
  }
  return std::nullopt;
}

}  // namespace

yaml::Result<TypeHint> read_type_hint(const yaml::Document& doc) {
  if (auto plain = plain_type_hint(doc)) return std::move(*plain);
  static constexpr std::string_view kNames[] = {"type"};
  static constexpr yaml::FieldKey kKeys[] = {{"type", 0}};
  return yaml::read_document(doc, [](const yaml::Reader& root) -> yaml::Result<TypeHint> {
    yaml::RecordFields fields(kNames, kKeys);
    TypeHint hint;
    auto read = yaml::read_record(
        root, "struct TypeHint",
        [&](const yaml::Reader& key, const yaml::Reader& value) -> yaml::Result<void> {
          auto k = yaml::read_key_text(key);
          if (!k) return std::unexpected(std::move(k).error());
          if (fields.identify(*k) != 0) return {};
          if (auto taken = fields.take(0); !taken) return taken;
          auto text = yaml::read_text(value);
          if (!text) return std::unexpected(std::move(text).error());
          hint.type = std::move(*text);
          return {};
        },
        [&]() -> yaml::Result<void> {
          static constexpr int kRequired[] = {0};
          return fields.require(kRequired);
        });
    if (!read) return std::unexpected(std::move(read).error());
    return hint;
  });
}

yaml::Result<TypeHint> read_type_hint(std::string_view front_matter) {
  return read_type_hint(yaml::Document::parse(front_matter));
}

NoteKind note_kind_of(std::string_view type) {
  std::string_view t = text::trim(type);
  if (t == "person") return NoteKind::Person;
  if (t == "source") return NoteKind::Source;
  if (t == "research") return NoteKind::Research;
  if (t == "place") return NoteKind::Place;
  if (t == "family") return NoteKind::Family;
  return NoteKind::Other;
}

}  // namespace zr::markdown
