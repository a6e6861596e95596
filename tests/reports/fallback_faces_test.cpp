// Needs the fonts of the setup script: Noto Sans CJK.
#include "reports/fallback_faces.h"

#include <gtest/gtest.h>

namespace zr::reports {
namespace {

// A report face for the length of a test.
struct OwnFace {
  explicit OwnFace(Face f) : face(open_report_face(f)) {}
  ~OwnFace() { close_report_face(face); }
  OwnFace(const OwnFace&) = delete;
  OwnFace& operator=(const OwnFace&) = delete;
  FT_Face face;
};

TEST(FallbackFaces, OnlyWhatTheReportFaceLacksGoesToAnInstalledFace) {
  const OwnFace regular(Face::Regular);
  const FallbackFace* cjk = fallback_face_for(U'\u5c0f', Face::Regular);
  ASSERT_NE(cjk, nullptr);
  // The face found for one character serves the next.
  EXPECT_EQ(fallback_face_for(U'\u6797', Face::Regular), cjk);
  EXPECT_EQ(fallback_face_for(U'\u0378', Face::Regular), nullptr);

  struct Case {
    std::string text;
    std::vector<FacePiece> pieces;
  };
  const std::string mixed = "\u00d7 Mr. \u5c0f\u6797 x";
  const std::string unknown = "a\u0378b";
  const Case cases[] = {
      {"Weber \u00e4\u00df\u2013\u0394\u0416", {{"Weber \u00e4\u00df\u2013\u0394\u0416", nullptr}}},
      {"", {{"", nullptr}}},
      {mixed, {{"\u00d7 Mr. ", nullptr}, {"\u5c0f\u6797", cjk}, {" x", nullptr}}},
      {"\u5c0f", {{"\u5c0f", cjk}}},
      {unknown, {{unknown, nullptr}}},  // no face has it: the report face's box
  };
  for (const Case& c : cases) {
    EXPECT_EQ(split_by_face(c.text, regular.face, Face::Regular), c.pieces) << c.text;
  }
}

TEST(FallbackFaces, TheWeightOfTheRun) {
  const FallbackFace* regular = fallback_face_for(U'\u5c0f', Face::Regular);
  const FallbackFace* bold = fallback_face_for(U'\u5c0f', Face::Bold);
  ASSERT_TRUE(regular && bold);
  EXPECT_NE(regular, bold);
  EXPECT_TRUE(bold->face->style_flags & FT_STYLE_FLAG_BOLD);
  EXPECT_FALSE(regular->face->style_flags & FT_STYLE_FLAG_BOLD);
}

}  // namespace
}  // namespace zr::reports
