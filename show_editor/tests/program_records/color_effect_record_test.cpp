// The colour-effect element: its exact text, what reading takes from it, and
// the colour texts it accepts.
#include <gtest/gtest.h>

#include "program_records.h"
#include "records_test_support.h"

#include <memory>

namespace {

// Gives reading tests an effect that already has a node with an empty name, so a test can check
// whether reading sets that name or leaves it.
std::unique_ptr<ProgramColorEffect> NewEffect()
{
    auto effect = std::make_unique<ProgramColorEffect>();
    effect->SetNode(new NodeInfo(1, 1, CString(), NODE_PROGRAM));
    return effect;
}

TEST(ColorEffectRecord, WritesAttributesInOrderAndColoursAsHex)
{
    // The writer emits attributes in a fixed order, with the node name last. It writes ProgramType
    // as 0 even though nothing here sets it.
    ProgramColorEffect effect;
    effect.SetNode(new NodeInfo(2, 1, L"Sweep", NODE_PROGRAM));
    effect.m_style = 12;
    effect.m_zoomFactor = 1.5f;
    effect.m_orgFrames = 100;
    effect.m_vTiles = 2;
    effect.m_hTiles = 3;
    effect.m_startFrame = 1;
    effect.m_endFrame = 300;
    effect.m_startSpeed = 1.0f;
    effect.m_endSpeed = 0.25f;
    effect.m_fadeInTime = 1;
    effect.m_fadeOutTime = 2;
    effect.m_mirror = 1;
    // The first template holds colours but keeps its default change mode, which the expected text
    // shows as PROP_COLOR_CHANGEMODE 0.
    auto* gradient = new ColorTemplate;
    gradient->m_colors.Add(255);
    gradient->m_colors.Add(0x12ABCDEF);
    effect.m_templates.Add(gradient);
    auto* solid = new ColorTemplate;
    solid->m_changeMode = ColorTemplate::CHANGE_SOLID; // no colours: kept so
    effect.m_templates.Add(solid);

    tinyxml2::XMLDocument doc;
    const tinyxml2::XMLElement* written
        = WrittenElement(doc, [&](CXmlStreamWriter& out) { WriteColorEffectProgram(out, &effect); });
    // Colours are written as 0x plus at least six upper-case hex digits: 255 becomes 0x0000FF, and
    // 0x12ABCDEF keeps all eight digits. The zoom factor is written with two decimals ("1.50"),
    // while the speeds are written as "1" and "0.25".
    EXPECT_EQ(CompactText(written),
        "<Program ProgramType=\"0\" PTYPE_EFFECT=\"12\" PROP_VIEW_FACTOR=\"1.50\" PROP_PROG_ORGFRAME=\"100\""
        " PROP_PROG_VTILE=\"2\" PROP_PROG_HTILE=\"3\" PROP_PROG_SFRAME=\"1\" PROP_PROG_EFRAME=\"300\""
        " PROP_PROG_SSPEED=\"1\" PROP_PROG_ESPEED=\"0.25\" PROP_PROG_FADEIN_TIME=\"1\" PROP_PROG_FADEOUT_TIME=\"2\""
        " PROP_PROG_MIRROR=\"1\" PROP_NODE_NAME=\"Sweep\">"
        "<ColorContent PROP_COLOR_CHANGEMODE=\"0\"><Content>0x0000FF</Content><Content>0x12ABCDEF</Content>"
        "</ColorContent><ColorContent PROP_COLOR_CHANGEMODE=\"1\"/></Program>");

    // Reading goes into a fresh effect rather than the written one, so every value checked must
    // have come from the element.
    auto read = NewEffect();
    ReadColorEffectProgram(written, read.get());
    EXPECT_EQ(read->m_style, 12);
    EXPECT_FLOAT_EQ(read->m_zoomFactor, 1.5f);
    EXPECT_EQ(read->m_orgFrames, 100);
    EXPECT_EQ(read->m_vTiles, 2);
    EXPECT_EQ(read->m_hTiles, 3);
    EXPECT_EQ(read->m_endFrame, 300);
    EXPECT_FLOAT_EQ(read->m_endSpeed, 0.25f);
    EXPECT_EQ(read->m_fadeInTime, 1);
    EXPECT_EQ(read->m_fadeOutTime, 2);
    EXPECT_EQ(read->m_mirror, 1);
    EXPECT_EQ(read->m_pNode->m_name, L"Sweep");
    // Templates come back in element order: the gradient first with mode 0, then the solid one
    // with mode 1.
    ASSERT_EQ(read->m_templates.GetSize(), 2);
    EXPECT_EQ(read->m_templates[0]->m_changeMode, 0);
    ASSERT_EQ(read->m_templates[0]->m_colors.GetSize(), 2);
    EXPECT_EQ(read->m_templates[0]->m_colors[0], 255u);
    EXPECT_EQ(read->m_templates[0]->m_colors[1], 0x12ABCDEFu);
    EXPECT_EQ(read->m_templates[1]->m_changeMode, 1);
    EXPECT_EQ(read->m_templates[1]->m_colors.GetSize(), 0); // kept empty, as read
}

// Reading only accepts ProgramType "0". A value of 2 or 7, an empty value or a missing attribute
// makes it ignore the whole element, including the children.
TEST(ColorEffectRecord, OtherProgramTypesAreNotRead)
{
    for (const char* type : { "ProgramType=\"2\"", "ProgramType=\"\"", "", "ProgramType=\"7\"" }) {
        const std::string text = std::string("<Program ") + type
            + " PTYPE_EFFECT=\"5\"><ColorContent PROP_COLOR_CHANGEMODE=\"1\"><Content>1</Content></ColorContent>"
              "</Program>";
        tinyxml2::XMLDocument doc;
        auto effect = NewEffect();
        // m_programType is set to 9 to show that a rejected element does not change it either.
        effect->m_programType = 9;
        ReadColorEffectProgram(ParseElement(doc, text.c_str()), effect.get());
        EXPECT_EQ(effect->m_style, 0) << type;
        EXPECT_EQ(effect->m_programType, 9) << type;
        EXPECT_EQ(effect->m_templates.GetSize(), 0) << type;
    }
}

// Colour texts are read as decimal, or as hex after a 0x prefix with digits in either case.
// Anything else reads as 0 but still takes a slot, so the list length equals the number of Content
// elements. This covers a word, a bare "0x", an empty element or one holding a child element.
TEST(ColorEffectRecord, ColourTextsInDecimalHexAndGarbage)
{
    struct Case {
        const char* content;
        COLORREF color;
    };
    const Case cases[] = {
        { "<Content>255</Content>", 255 },
        { "<Content>0xFF</Content>", 255 },
        { "<Content>0x00ff00</Content>", 0x00FF00 },
        { "<Content>16711680</Content>", 0xFF0000 },
        { "<Content>red</Content>", 0 },
        { "<Content>0x</Content>", 0 },
        { "<Content/>", 0 },
        { "<Content><b>7</b></Content>", 0 },
    };
    std::string text = "<Program ProgramType=\"0\"><ColorContent PROP_COLOR_CHANGEMODE=\"0\">";
    for (const Case& c : cases)
        text += c.content;
    // The Content inside "Other" is not a direct child of ColorContent, so it adds no colour and
    // the count stays at the number of cases.
    text += "</ColorContent><Other><Content>9</Content></Other></Program>";
    tinyxml2::XMLDocument doc;
    auto effect = NewEffect();
    ReadColorEffectProgram(ParseElement(doc, text.c_str()), effect.get());
    ASSERT_EQ(effect->m_templates.GetSize(), 1);
    const ColorList& colors = effect->m_templates[0]->m_colors;
    ASSERT_EQ(colors.GetSize(), static_cast<INT_PTR>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(colors[static_cast<INT_PTR>(i)], cases[i].color) << cases[i].content;
}

// Missing or empty attributes leave the style, zoom, frames and node name as they were. Fade-in,
// fade-out and mirror are set to 0 either way.
TEST(ColorEffectRecord, MissingAttributesKeepValuesButFadesAndMirrorBecomeZero)
{
    tinyxml2::XMLDocument doc;
    auto effect = NewEffect();
    effect->m_style = 4;
    effect->m_zoomFactor = 2.0f;
    effect->m_orgFrames = 77;
    effect->m_fadeInTime = 3;
    effect->m_fadeOutTime = 4;
    effect->m_mirror = 2;
    effect->m_pNode->m_name = L"kept";
    effect->m_templates.Add(new ColorTemplate); // templates read are appended after it
    ReadColorEffectProgram(ParseElement(doc,
                               "<Program ProgramType=\"0\" PTYPE_EFFECT=\"\" PROP_PROG_FADEOUT_TIME=\"\">"
                               "<ColorContent/></Program>"),
        effect.get());
    EXPECT_EQ(effect->m_style, 4);
    EXPECT_FLOAT_EQ(effect->m_zoomFactor, 2.0f);
    EXPECT_EQ(effect->m_orgFrames, 77);
    EXPECT_EQ(effect->m_fadeInTime, 0);
    EXPECT_EQ(effect->m_fadeOutTime, 0);
    EXPECT_EQ(effect->m_mirror, 0);
    EXPECT_EQ(effect->m_pNode->m_name, L"kept");
    ASSERT_EQ(effect->m_templates.GetSize(), 2);
    // An empty ColorContent still adds a template, with change mode 0.
    EXPECT_EQ(effect->m_templates[1]->m_changeMode, 0);
}

// A null element or a null effect makes reading return at once. Writing a null effect emits
// nothing, so WrittenElement yields nullptr.
TEST(ColorEffectRecord, NullArgumentsDoNothing)
{
    tinyxml2::XMLDocument doc;
    ReadColorEffectProgram(ParseElement(doc, "<Program ProgramType=\"0\"/>"), nullptr);
    ReadColorEffectProgram(nullptr, NewEffect().get());
    tinyxml2::XMLDocument written;
    EXPECT_EQ(WrittenElement(written, [](CXmlStreamWriter& out) { WriteColorEffectProgram(out, nullptr); }), nullptr);
}

} // namespace
