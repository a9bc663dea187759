// The flicker-star element and the stars rebuilt from the C runtime's
// generator after reading it.
#include <gtest/gtest.h>

#include "program_records.h"
#include "records_test_support.h"

#include <cstdlib>

namespace {

// Every field the element carries gets a distinct value, and two fields it does not carry are set
// too. The written text and the read-back then show exactly which fields travel.
TEST(FlickerStarRecord, WritesTheElementAndReadsItBack)
{
    CEFlickerStar stars;
    stars.m_orgFrames = 250;
    // The end frame differs from the frame count, so the read-back can show that the end frame is
    // taken from CE_FRAMES (250) rather than kept.
    stars.m_endFrame = 100;
    stars.m_backgroundColor = 0x00010203;
    stars.m_starColor = 0x00FFFFFF;
    stars.m_speed = 1.5f;
    stars.m_playTime = 10.0f;
    stars.m_starCount = 3;
    stars.m_shape = 1;
    stars.m_size = 2;
    stars.m_randomStartColor = 1;
    stars.m_minBrightness = 10;
    stars.m_maxBrightness = 200;
    stars.m_fadeInTime = 4; // not stored
    tinyxml2::XMLDocument doc;
    const tinyxml2::XMLElement* written
        = WrittenElement(doc, [&](CXmlStreamWriter& out) { WriteFlickerStarProgram(out, &stars, CString()); });
    // Colours are written as decimal: 0x00010203 is 65536 + 512 + 3 = 66051, and 0x00FFFFFF is
    // 16777215. Neither the end frame nor the fade-in time appears in the text.
    EXPECT_EQ(CompactText(written),
        "<Program ProgramType=\"8\" CE_FRAMES=\"250\" FLICKERSTAR_BACKCOLOR=\"66051\""
        " FLICKERSTAR_STARTCOLOR=\"16777215\" FLICKERSTAR_SPEED=\"1.5\" FLICKERSTAR_PLAYTIME=\"10\""
        " FLICKERSTAR_STARNUMS=\"3\" FLICKERSTAR_SHAPE=\"1\" FLICKERSTAR_SIZE=\"2\""
        " FLICKERSTAR_RAND_START_COLOR=\"1\" FLICKERSTAR_MIN_BRIGHT=\"10\" FLICKERSTAR_MAX_BRIGHT=\"200\"/>");

    CEFlickerStar read;
    ReadFlickerStarProgram(written, &read, CString());
    EXPECT_EQ(read.m_orgFrames, 250);
    EXPECT_EQ(read.m_endFrame, 250); // the end frame follows the frames of one pass
    EXPECT_EQ(read.m_backgroundColor, 0x00010203u);
    EXPECT_FLOAT_EQ(read.m_speed, 1.5f);
    EXPECT_FLOAT_EQ(read.m_playTime, 10.0f);
    EXPECT_EQ(read.m_starCount, 3);
    EXPECT_EQ(read.m_shape, 1);
    EXPECT_EQ(read.m_size, 2);
    EXPECT_EQ(read.m_randomStartColor, 1);
    EXPECT_EQ(read.m_minBrightness, 10);
    EXPECT_EQ(read.m_maxBrightness, 200);
    EXPECT_EQ(read.m_fadeInTime, 0);
    // Phases and start points are not in the text. Reading builds one of each per star, so three
    // stars give three entries in each array.
    EXPECT_EQ(read.m_phases.GetSize(), 3);
    EXPECT_EQ(read.m_startPoints.GetSize(), 3);
}

// After srand(1), the Microsoft C runtime's rand gives 41, 18467 and 6334 first. If another
// runtime is linked, this fails first and points at the generator rather than at the star values
// that follow.
TEST(FlickerStarRecord, RuntimeGeneratorIsMsvcrts)
{
    // The stars below depend on this sequence.
    std::srand(1);
    EXPECT_EQ(std::rand(), 41);
    EXPECT_EQ(std::rand(), 18467);
    EXPECT_EQ(std::rand(), 6334);
}

// The expected phases and positions hold only for the generator checked above. With random start
// colours off, the start colour 4660 is copied unchanged to each star.
TEST(FlickerStarRecord, StarsComeFromSeeds255And250)
{
    tinyxml2::XMLDocument doc;
    CEFlickerStar stars;
    ReadFlickerStarProgram(ParseElement(doc,
                               "<Program ProgramType=\"8\" FLICKERSTAR_STARNUMS=\"3\""
                               " FLICKERSTAR_STARTCOLOR=\"4660\"/>"),
        &stars, CString());
    ASSERT_EQ(stars.m_phases.GetSize(), 3);
    EXPECT_EQ(stars.m_phases[0], 106);
    EXPECT_EQ(stars.m_phases[1], 4);
    EXPECT_EQ(stars.m_phases[2], 175);
    ASSERT_EQ(stars.m_startPoints.GetSize(), 3);
    const int xs[] = { 55, 33, 194 };
    const int ys[] = { 45, 21, 39 };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(stars.m_startPoints[i].m_x, xs[i]);
        EXPECT_EQ(stars.m_startPoints[i].m_y, ys[i]);
        EXPECT_EQ(stars.m_startPoints[i].m_color, 4660u);
    }

    // Random start colours take three more draws per star: r1 is the highest byte.
    CEFlickerStar colored;
    // Parsing the same doc again replaces its content, so the element from the first parse is not
    // used after this.
    ReadFlickerStarProgram(
        ParseElement(doc, "<Program FLICKERSTAR_STARNUMS=\"2\" FLICKERSTAR_RAND_START_COLOR=\"1\"/>"), &colored,
        CString());
    ASSERT_EQ(colored.m_startPoints.GetSize(), 2);
    // The first star still lands at 55, 45, as in the plain case. The second moves from 33, 21 to
    // 39, 46 because the first star's three colour draws come before the second star's position is
    // drawn.
    EXPECT_EQ(colored.m_startPoints[0].m_x, 55);
    EXPECT_EQ(colored.m_startPoints[0].m_y, 45);
    EXPECT_EQ(colored.m_startPoints[0].m_color, 0xE92EE5u);
    EXPECT_EQ(colored.m_startPoints[1].m_x, 39);
    EXPECT_EQ(colored.m_startPoints[1].m_y, 46);
    EXPECT_EQ(colored.m_startPoints[1].m_color, 0xC6919Eu);
}

// Reseeding and drawing between two reads of the same element shows that the stars do not depend
// on the generator state a read starts from.
TEST(FlickerStarRecord, EveryLoadGivesTheSameStarsInsideTheFixedArea)
{
    const char* text = "<Program FLICKERSTAR_STARNUMS=\"500\" FLICKERSTAR_RAND_START_COLOR=\"1\"/>";
    tinyxml2::XMLDocument doc;
    CEFlickerStar first;
    ReadFlickerStarProgram(ParseElement(doc, text), &first, CString());
    std::srand(12345); // whatever was drawn before does not matter
    (void)std::rand();
    CEFlickerStar second;
    ReadFlickerStarProgram(doc.FirstChildElement(), &second, CString());
    // Five hundred stars exercise many draws. Each phase stays below 255, and each point stays
    // within x 0..199 and y 0..49.
    ASSERT_EQ(first.m_phases.GetSize(), 500);
    ASSERT_EQ(second.m_phases.GetSize(), 500);
    for (int i = 0; i < 500; ++i) {
        EXPECT_EQ(first.m_phases[i], second.m_phases[i]);
        EXPECT_LT(first.m_phases[i], 255);
        EXPECT_EQ(first.m_startPoints[i].m_x, second.m_startPoints[i].m_x);
        EXPECT_EQ(first.m_startPoints[i].m_y, second.m_startPoints[i].m_y);
        EXPECT_EQ(first.m_startPoints[i].m_color, second.m_startPoints[i].m_color);
        EXPECT_GE(first.m_startPoints[i].m_x, 0);
        EXPECT_LT(first.m_startPoints[i].m_x, 200);
        EXPECT_GE(first.m_startPoints[i].m_y, 0);
        EXPECT_LT(first.m_startPoints[i].m_y, 50);
    }
}

TEST(FlickerStarRecord, MissingValuesAndHostileCounts)
{
    tinyxml2::XMLDocument doc;
    CEFlickerStar stars;
    stars.m_orgFrames = 20;
    stars.m_endFrame = 30;
    stars.m_starColor = 77;
    stars.m_size = 9;
    stars.m_maxBrightness = 255;
    stars.m_randomStartColor = 1;
    // CE_FRAMES is present but empty and acts like a missing value, so both frame fields keep 20
    // and 30. FLICKERSTAR_SHAPE 258 is 256 + 2, and its low byte gives 2.
    ReadFlickerStarProgram(ParseElement(doc, "<Program CE_FRAMES=\"\" FLICKERSTAR_SHAPE=\"258\"/>"), &stars, CString());
    EXPECT_EQ(stars.m_orgFrames, 20);
    EXPECT_EQ(stars.m_endFrame, 30);
    EXPECT_EQ(stars.m_starColor, 77u);
    EXPECT_EQ(stars.m_shape, 2); // the low 8 bits
    // Absent attributes do not all behave alike. The size becomes 1, the maximum brightness 0 and
    // the random-colour flag 0, while the absent start colour keeps 77.
    EXPECT_EQ(stars.m_size, 1);
    EXPECT_EQ(stars.m_maxBrightness, 0);
    EXPECT_EQ(stars.m_randomStartColor, 0);
    EXPECT_EQ(stars.m_phases.GetSize(), 0);

    // A value past the 32-bit range and a negative value both give zero stars, and no start points
    // are built.
    for (const char* count : { "4294967295", "-7" }) {
        const std::string text = std::string("<Program FLICKERSTAR_STARNUMS=\"") + count + "\"/>";
        CEFlickerStar negative;
        ReadFlickerStarProgram(ParseElement(doc, text.c_str()), &negative, CString());
        EXPECT_EQ(negative.m_starCount, 0) << count;
        EXPECT_EQ(negative.m_startPoints.GetSize(), 0) << count;
    }
    CEFlickerStar many;
    // A large but valid count is clamped to kMaxFlickerStars, and the arrays built on read follow
    // the clamped count.
    ReadFlickerStarProgram(ParseElement(doc, "<Program FLICKERSTAR_STARNUMS=\"2000000000\"/>"), &many, CString());
    EXPECT_EQ(many.m_starCount, kMaxFlickerStars);
    EXPECT_EQ(many.m_phases.GetSize(), kMaxFlickerStars);
    EXPECT_EQ(many.m_startPoints.GetSize(), kMaxFlickerStars);
}

} // namespace
