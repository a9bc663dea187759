// The user hears once, when the edit is over, that the undo history dropped
// its oldest steps for want of memory (its budget set small here), in the
// editor's language with the budget named; a history that starts again
// (after a change that ends it) is told about again.
#include "PressTestSupport.h"

#include "HistoryBudget.h"
#include "MainFrm.h"

namespace {

using presstest::CRuleUiHost;
using presstest::PressFixture;

constexpr int kTrimmedKey = 1123;

class HistoryNoticeTest : public PressFixture {
public:
    ~HistoryNoticeTest() override { SetHistoryBudgetForTests(0); }
    using PressFixture::Drag;
    using PressFixture::Model;
    // Port 0's lamps dragged right and back, `times` times, each drag a step.
    void DragPort0(int times)
    {
        for (int i = 0; i < times; ++i) {
            SelectPort(Model(), 0);
            if (i % 2 == 0)
                Drag({ 3, 2 }, { 3, 3 });
            else
                Drag({ 3, 3 }, { 3, 2 });
            fwtest::PumpPending();
        }
    }
    int Notices(const CRuleUiHost& ui) const
    {
        int n = 0;
        for (const CString& prompt : ui.Prompts())
            n += prompt.Find(m_words) >= 0 ? 1 : 0;
        return n;
    }
    CString m_words;
    size_t m_lay = 0;
};

TEST_F(HistoryNoticeTest, TheOldestStepsDroppedForMemoryAreToldOnceAHistory)
{
    for (int lang : { 1, 2, 3, 4 }) {
        SetLangTextLanguage(lang);
        m_session->Frame()->m_nLanguage = lang;
        SCOPED_TRACE(lang);
        Lay();
        m_lay = Model().GetHistoryBytes();
        // Room for about three steps of port 0's drag.
        SelectPort(Model(), 0);
        Drag({ 3, 2 }, { 3, 3 });
        const size_t step = Model().GetHistoryBytes() - m_lay;
        ASSERT_GT(step, 0u);
        Model().ClearUndoHistory();
        SetHistoryBudgetForTests(3 * step + step / 2);
        CRuleUiHost ui;
        const CString text = GetLangText(L"LAYOUT", kTrimmedKey);
        ASSERT_FALSE(text.IsEmpty());
        // The text up to its number: the rest names the budget.
        m_words = text.Left(text.Find(L"%d"));
        DragPort0(3);
        EXPECT_EQ(Notices(ui), 0) << "told before any step went";
        DragPort0(4);
        EXPECT_EQ(Notices(ui), 1);
        EXPECT_EQ(Model().GetStepCount(), 3);
        EXPECT_LE(Model().GetHistoryBytes(), 3 * step + step / 2);
        // The budget in MB is named.
        CString megabytes;
        megabytes.Format(L"%d", static_cast<int>(HistoryBudget(0) >> 20));
        for (const CString& prompt : ui.Prompts()) {
            if (prompt.Find(m_words) >= 0) {
                EXPECT_GE(prompt.Find(megabytes), 0) << CStringA(prompt).GetString();
            }
        }
        // A history that starts again is told about again, once.
        Model().ClearUndoHistory();
        DragPort0(8);
        EXPECT_EQ(Notices(ui), 2);
        SetHistoryBudgetForTests(0);
    }
    m_session->Frame()->m_nLanguage = 2;
    SetLangTextLanguage(2);
}

} // namespace
