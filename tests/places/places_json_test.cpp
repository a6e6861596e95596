// places.json: which texts are taken and which are refused, and what the
// taken ones hold.
#include "places/places_json.h"

#include <string>

#include <gtest/gtest.h>

namespace zr::places {
namespace {

// A text with the entry `e` alone under the id "L1".
std::string one(std::string_view e) { return "{\"entries\":{\"L1\":" + std::string(e) + "}}"; }
// For example, depth 2 gives "[[]]". Inside the outer object of a text, each "[" adds one level.
std::string nested_arrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

struct Case {
  std::string text;
  bool accepted;
};

// The outer object is level 1, so 126 arrays reach 127 levels and are accepted. 127 arrays reach
// 128 and are refused.
TEST(PlacesJson, AcceptedAndRefusedTexts) {
  // An undeclared key whose arrays reach 127 levels with the outer object.
  const std::string deep_entries = "{\"x\":" + nested_arrays(126) + ",\"entries\":{}}";
  const std::string too_deep = "{\"x\":" + nested_arrays(127) + ",\"entries\":{}}";
  // The top level takes an object with exactly one "entries" object, or a one-element array
  // holding that map. Unknown keys are ignored, key case matters, only trailing whitespace may
  // follow, and a byte-order mark is refused. An entry takes an object, or an array of one to five
  // items; a repeated declared field is refused, while a repeated unknown key is ignored. Of the
  // fields, only coord may be null.
  const Case cases[] = {
      // Top level.
      {R"({"entries":{}})", true},
      {R"({"version":[1,{"a":null}],"entries":{},"z":"x"})", true},
      {R"([{}])", true},
      {R"([])", false},
      {R"([{},{}])", false},
      {R"({"entries":{},"entries":{}})", false},
      {R"({})", false},
      {R"({"Entries":{}})", false},
      {R"("entries")", false},
      {"null", false},
      {"12", false},
      {"", false},
      {" \n\t\r", false},
      {"\xEF\xBB\xBF{\"entries\":{}}", false},
      {"{\"entries\":{}} \r\n\t", true},
      {R"({"entries":{}} {})", false},
      {R"({"entries":{}} x)", false},
      {R"({"entries":{},})", false},
      {R"({"entries":{}} // note)", false},
      {R"({"entries":null})", false},
      {R"({"entries":[]})", false},
      {"{\"entries\":{\"a\":\"\xC3\"}}", false},  // broken UTF-8 in a string
      // Entries.
      {one(R"({"raw_first_seen":"Ulm"})"), true},
      {one(R"(["Ulm"])"), true},
      {one(R"([])"), false},
      {one(R"(["Ulm",null,[],[],{},1])"), false},
      {one(R"({"raw_first_seen":null})"), false},
      {one(R"({"raw_first_seen":"Ulm","raw_first_seen":"Ulm"})"), false},
      {one(R"({"raw_first_seen":"Ulm","other":1,"other":2})"), true},
      {one(R"({"coord":null})"), false},
      {one(R"("Ulm")"), false},
      {one(R"(null)"), false},
      {one(R"({"raw_first_seen":"Ulm","coord":null,"coord":null})"), false},
      // Null rules of the fields.
      {one(R"({"raw_first_seen":"Ulm","coord":null})"), true},
      {one(R"({"raw_first_seen":"Ulm","admin":null})"), false},
      {one(R"({"raw_first_seen":"Ulm","historical_names":null})"), false},
      {one(R"({"raw_first_seen":"Ulm","hierarchy":null})"), false},
      {one(R"({"raw_first_seen":"Ulm","admin":["a",null]})"), false},
      {one(R"({"raw_first_seen":"Ulm","admin":["a",1]})"), false},
      {one(R"({"raw_first_seen":"Ulm","historical_names":[null]})"), false},
      // Coordinates.
      {one(R"({"raw_first_seen":"Ulm","coord":[1,2,"online"]})"), true},
      {one(R"({"raw_first_seen":"Ulm","coord":[1,2]})"), false},
      {one(R"({"raw_first_seen":"Ulm","coord":[1,2,"online",null,null,null]})"), true},
      {one(R"({"raw_first_seen":"Ulm","coord":[1,2,"online",null,null,null,null]})"), false},
      {one(R"({"raw_first_seen":"Ulm","coord":{"lat":1,"lon":2}})"), false},
      {one(R"({"raw_first_seen":"Ulm","coord":{"Lat":1,"lon":2,"source":"manual"}})"), false},
      {one(R"({"raw_first_seen":"Ulm","coord":{"lat":"1","lon":2,"source":"manual"}})"), false},
      {one(R"({"raw_first_seen":"Ulm","coord":{"lat":null,"lon":2,"source":"manual"}})"), false},
      {one(R"({"raw_first_seen":"Ulm","coord":{"lat":1e400,"lon":2,"source":"manual"}})"), false},
      {one(R"({"raw_first_seen":"Ulm","coord":{"lat":-1.5e2,"lon":2E-3,"source":"manual"}})"), true},
      {one(R"({"raw_first_seen":"Ulm","coord":{"lat":01,"lon":2,"source":"manual"}})"), false},
      {one(R"({"raw_first_seen":"Ulm","coord":{"lat":1,"lon":2,"source":"Manual"}})"), false},
      {one(R"({"raw_first_seen":"Ulm","coord":{"lat":1,"lon":2,"source":" manual"}})"), false},
      {one(R"({"raw_first_seen":"Ulm","coord":{"lat":1,"lon":2,"source":"atlas"}})"), false},
      {one(R"({"raw_first_seen":"Ulm","coord":{"lat":1,"lon":2,"source":{"guessed":null}}})"), true},
      {one(R"({"raw_first_seen":"Ulm","coord":{"lat":1,"lon":2,"source":{"guessed":1}}})"), false},
      {one(R"({"raw_first_seen":"Ulm","coord":{"lat":1,"lon":2,"source":{"guessed":null,"online":null}}})"), false},
      {one(R"({"raw_first_seen":"Ulm","coord":{"lat":1,"lon":2,"source":null}})"), false},
      {one(R"({"raw_first_seen":"Ulm","coord":{"lat":1,"lon":2,"source":"online","region":null,"country":"DE"}})"),
       true},
      {one(R"({"raw_first_seen":"Ulm","coord":{"lat":1,"lon":2,"source":"online","region":3}})"), false},
      // Hierarchy.
      {one(R"({"raw_first_seen":"Ulm","hierarchy":[null,null,null,null]})"), true},
      {one(R"({"raw_first_seen":"Ulm","hierarchy":[null,null,null]})"), false},
      {one(R"({"raw_first_seen":"Ulm","hierarchy":{}})"), true},
      {one(R"({"raw_first_seen":"Ulm","hierarchy":{"county":"a","county":"a"}})"), false},
      // Historical names and years.
      {one(R"({"raw_first_seen":"Ulm","historical_names":[{"name":"Ulma","from":1850}]})"), true},
      {one(R"({"raw_first_seen":"Ulm","historical_names":[{"name":"Ulma","from":1850.0}]})"), false},
      {one(R"({"raw_first_seen":"Ulm","historical_names":[{"name":"Ulma","from":1.85e3}]})"), false},
      {one(R"({"raw_first_seen":"Ulm","historical_names":[{"name":"Ulma","from":-500,"to":null}]})"), true},
      {one(R"({"raw_first_seen":"Ulm","historical_names":[{"name":"Ulma","to":2147483647}]})"), true},
      {one(R"({"raw_first_seen":"Ulm","historical_names":[{"name":"Ulma","to":2147483648}]})"), false},
      {one(R"({"raw_first_seen":"Ulm","historical_names":[{"name":"Ulma","to":-2147483648}]})"), true},
      {one(R"({"raw_first_seen":"Ulm","historical_names":[{"name":"Ulma","to":-2147483649}]})"), false},
      {one(R"({"raw_first_seen":"Ulm","historical_names":[{"name":"Ulma","to":99999999999999999999999}]})"), false},
      {one(R"({"raw_first_seen":"Ulm","historical_names":[{"from":1}]})"), false},
      {one(R"({"raw_first_seen":"Ulm","historical_names":[["Ulma"],["Ulma",1,2]]})"), true},
      {one(R"({"raw_first_seen":"Ulm","historical_names":[["Ulma",1,2,3]]})"), false},
      {one(R"({"raw_first_seen":"Ulm","historical_names":[{"name":"Ulma","from":"1850"}]})"), false},
      // Depth.
      {deep_entries, true},
      {too_deep, false},
      {nested_arrays(100000), false},
  };
  for (const Case& c : cases) {
    auto r = read_places_json(c.text);
    // The text is cut to 200 bytes, because the deepest case is 200000 bytes long.
    EXPECT_EQ(r.has_value(), c.accepted) << c.text.substr(0, 200) << "\n -> " << (r ? "taken" : r.error());
  }
}

TEST(PlacesJson, ContentOfBothForms) {
  auto r = read_places_json(R"({"entries":{
    "L1":{"raw_first_seen":" Ulm, Danube ","coord":{"lat":52,"lon":-1.5,"source":"geonames","display_name":"",
          "country":"DE"},"admin":["swabia","bavaria","swabia"],
          "hierarchy":{"parish":"St. Georg","county":null},"historical_names":[{"name":"Ulma","from":-5,"to":1200}]},
    "":["",null,[["Hulm",null,3]],[],["a",null,"c",null]],
    "L2":{"raw_first_seen":"old"},
    "L2":{"raw_first_seen":"new"}}})");
  ASSERT_TRUE(r.has_value()) << r.error();
  // L1, the empty id and L2 make 3. The two L2 entries make a single key.
  ASSERT_EQ(r->size(), 3u);
  const GazetteerEntry& ulm = r->at("L1");
  // The name is kept exactly as written, spaces included.
  EXPECT_EQ(ulm.raw_first_seen, " Ulm, Danube ");
  // 52 is read as 52.0. The empty display_name stays an empty string, not nullopt. A region that
  // was not given is nullopt.
  EXPECT_EQ(ulm.coord, (PlaceCoord{52.0, -1.5, CoordSource::Geonames, "", std::nullopt, "DE"}));
  // Admin keeps its order and its repeats.
  EXPECT_EQ(ulm.admin, (std::vector<std::string>{"swabia", "bavaria", "swabia"}));
  // The object hierarchy fills slots by name, so "parish" lands in the fourth slot. The null
  // county leaves the first slot empty.
  EXPECT_EQ(ulm.hierarchy, (PlaceHierarchy{std::nullopt, std::nullopt, std::nullopt, "St. Georg"}));
  EXPECT_EQ(ulm.historical_names, (std::vector<HistoricalName>{{"Ulma", -5, 1200}}));
  const GazetteerEntry& empty = r->at("");
  EXPECT_EQ(empty.raw_first_seen, "");
  EXPECT_FALSE(empty.coord);
  // In the array form, the third item is historical_names, written as [name, from, to] with a null
  // from.
  EXPECT_EQ(empty.historical_names, (std::vector<HistoricalName>{{"Hulm", std::nullopt, 3}}));
  // The array hierarchy fills its four slots by position.
  EXPECT_EQ(empty.hierarchy, (PlaceHierarchy{"a", std::nullopt, "c", std::nullopt}));
  EXPECT_EQ(r->at("L2").raw_first_seen, "new");  // the later entry replaces the earlier one
}

TEST(PlacesJson, ShortFormsTakeTheDefaults) {
  auto object = read_places_json(one(R"({"raw_first_seen":"Ulm"})"));
  auto array = read_places_json(R"([{"L1":["Ulm"]}])");
  ASSERT_TRUE(object && array);
  EXPECT_EQ(object->at("L1"), (GazetteerEntry{"Ulm", std::nullopt, {}, {}, {}}));
  // The one-element top-level array form gives the same map as the object form.
  EXPECT_EQ(*object, *array);
  auto coord = read_places_json(one(R"({"raw_first_seen":"Ulm","coord":[123,2,"online"]})"));
  ASSERT_TRUE(coord);
  // A latitude of 123 is accepted as given. The missing trailing items of the array coordinate are
  // left empty.
  EXPECT_EQ(coord->at("L1").coord, (PlaceCoord{123.0, 2.0, CoordSource::Online, {}, {}, {}}));
}

TEST(PlacesJson, UnknownCoordinateSourceNamesEveryWord) {
  auto r = read_places_json(one(R"({"raw_first_seen":"Ulm","coord":{"lat":1,"lon":2,"source":"atlas"}})"));
  ASSERT_FALSE(r);
  // The error lists all four accepted words in this order.
  EXPECT_NE(r.error().find("unknown variant `atlas`, expected one of `manual`, `geonames`, `online`, `guessed`"),
            std::string::npos)
      << r.error();
}

TEST(PlacesJson, RefusalCarriesTheReadersPosition) {
  auto r = read_places_json("{\"entries\":\n  {\"L1\": [1,]}}");
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("line 2, column"), std::string::npos) << r.error();
  auto deep = read_places_json("{\"entries\":{},\n\"x\":" + nested_arrays(200) + "}");
  ASSERT_FALSE(deep);
  EXPECT_EQ(deep.error(), "nesting deeper than 127 levels at line 2, column 131");
}

}  // namespace
}  // namespace zr::places
