// Test support for the project document.
#include "doc_test_support.h"

#include "program_color_effect.h"
#include "program_video.h"
#include "segment_time_play.h"

// Fake panels: views of the run-time classes the document binds by name.
class CViewpanel : public CView {
    // DECLARE_DYNAMIC gives each fake panel MFC run-time class information; OnDraw must be
    // overridden because it is pure virtual in CView, and it draws nothing here.
    DECLARE_DYNAMIC(CViewpanel)
public:
    void OnDraw(CDC*) override { }
};
IMPLEMENT_DYNAMIC(CViewpanel, CView)

class CManagerPanel : public CView {
    DECLARE_DYNAMIC(CManagerPanel)
public:
    void OnDraw(CDC*) override { }
};
IMPLEMENT_DYNAMIC(CManagerPanel, CView)

class CPropertypanel : public CView {
    DECLARE_DYNAMIC(CPropertypanel)
public:
    void OnDraw(CDC*) override { }
};
IMPLEMENT_DYNAMIC(CPropertypanel, CView)

namespace doctest {

// A text the test registered for this exact section and key wins; otherwise the answer is empty,
// unless m_langTexts is set, when section L"Menu" with key 7 comes back as "Menu 7".
CString CRecordingHost::GetLangText(LPCTSTR section, int key)
{
    const auto given = m_texts.find({ std::wstring(section), key });
    if (given != m_texts.end())
        return given->second;
    if (!m_langTexts)
        return CString();
    CString text;
    text.Format(L"%s %d", section, key);
    return text;
}

// Every request is recorded in order before a new fake editor is made for its dialog id; m_editors
// holds only a raw pointer, so whoever destroys the editor owns it.
CEffectEditor* CRecordingHost::CreateEffectEditor(const EffectEditorRequest& request)
{
    m_requests.push_back(request);
    auto* editor = new CFakeEditor(*this, request.dialogId);
    m_editors.push_back(editor);
    return editor;
}

// Dropping this editor from the host's live list on destruction keeps m_editors free of dangling
// pointers, so the host must outlive every editor it handed out.
CFakeEditor::~CFakeEditor()
{
    auto& list = m_host.m_editors;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// With m_recorderWrites set, a small file appears at path as if a recording had been made; with it
// cleared the path stays absent.
void CRecordingHost::RunScreenRecorder(const CString& path)
{
    m_calls.push_back(L"Recorder");
    if (m_recorderWrites)
        WriteText(path, "RIFF");
}

// Plays the modal video editor: it records a video editor request carrying index and notes whether
// the document was playing when the modal opened.
void CRecordingHost::RunVideoEditorModal(int index)
{
    m_calls.push_back(L"VideoModal");
    m_requests.push_back(EffectEditorRequest { IDD_EDITOR_VIDEO, 0, nullptr, index });
    // Without m_doc only the call and the request are recorded; a test-set m_modalProgram is added
    // to the document as the editor's result.
    if (m_doc != nullptr) {
        m_wasPlayingAtModal = m_doc->m_playState == PLAY_PLAYING;
        if (m_modalProgram != nullptr)
            m_doc->AddProgram(m_modalProgram);
    }
}

// The schedule's duration is overwritten only when m_triggerOk is set; on refusal the document
// gets its schedule back untouched.
BOOL CRecordingHost::EditTimeTrigger(SegmentTimePlay& schedule)
{
    m_calls.push_back(L"TimeTrigger");
    if (m_triggerOk)
        schedule.m_durationSeconds = m_triggerDuration;
    return m_triggerOk;
}

// Sent and posted messages are searched alike and kept in the order they arrived.
std::vector<PanelMessage> CRecordingHost::MessagesTo(DocPanel panel, UINT message) const
{
    std::vector<PanelMessage> found;
    for (const PanelMessage& m : m_messages) {
        if (m.panel == panel && m.message == message)
            found.push_back(m);
    }
    return found;
}

// Only whole-string matches count, so an "Input:" entry matches only with its text included.
size_t CRecordingHost::CountCalls(LPCWSTR call) const
{
    return static_cast<size_t>(std::count(m_calls.begin(), m_calls.end(), CString(call)));
}

// Any attributes at all, of a file or a folder, count as existing.
bool FileExists(const CString& path)
{
    return ::GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

void WriteText(const CString& path, const char* text)
{
    // CREATE_ALWAYS empties an existing file; a failed ASSERT_NE returns from this helper only,
    // and the text goes out without its terminating zero.
    HANDLE file = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ::WriteFile(file, text, static_cast<DWORD>(strlen(text)), &written, nullptr);
    ::CloseHandle(file);
}

// A constant so that anything the document derives from the schedule clock repeats from run to
// run.
static int64_t FixedClock()
{
    return 1700000000;
}

DocTest::DocTest()
    : m_doc(std::make_unique<CDornelDoc>())
{
    SetScheduleClock(&FixedClock);
    // With auto-delete off, MFC does not delete the document when its last view goes; the
    // unique_ptr stays its only owner.
    m_doc->m_bAutoDelete = FALSE;
    m_doc->SetHost(&m_host);
    // The host needs the document back to act out the modal video editor.
    m_host.m_doc = m_doc.get();
}

DocTest::~DocTest()
{
    // Panels go first: a CView's destructor detaches itself from its document, which must still
    // exist at that point.
    m_panels.clear();
    m_doc.reset();
    SetScheduleClock(nullptr);
}

void DocTest::BindFakePanels()
{
    // m_panels owns the views; the document only lists them.
    m_panels.emplace_back(new CViewpanel);
    m_panels.emplace_back(new CManagerPanel);
    m_panels.emplace_back(new CPropertypanel);
    // All views are added before BindPanels so the document can find each panel among them.
    for (auto& panel : m_panels)
        m_doc->AddView(panel.get());
    m_doc->BindPanels();
}

// Each inner list becomes one new segment whose first view gets a colour effect per length;
// {{3,5},{2}} gives two segments, the first holding effects of lengths 3 and 5.
void DocTest::BuildProject(const std::vector<std::vector<int>>& programLengths)
{
    for (const std::vector<int>& lengths : programLengths) {
        QvSegmentGourp* segment = m_doc->NewSegment(TRUE, FALSE);
        ProgramView* view = segment->m_views.GetAt(0);
        for (int length : lengths)
            m_doc->AddProgramToView(view->m_pNode, NewEffect(length));
        // View frames are recounted before the segment's.
        m_doc->RecountViewFrames(view);
        m_doc->RecountSegmentFrames(segment);
    }
}

// Numbering is 1-based: segment s is node s+1 with parent -1, and a program's parent is its view's
// number within the segment, so program 2 of view 1 in segment 3 has parent 1 and index 2.
void DocTest::ExpectTreeNumbering() const
{
    int total = 0;
    for (INT_PTR s = 0; s < m_doc->m_segments.GetSize(); ++s) {
        QvSegmentGourp* segment = m_doc->m_segments.GetAt(s);
        EXPECT_EQ(segment->m_pSegmentInfo->m_number, s + 1);
        EXPECT_EQ(segment->m_pNode->m_index, s + 1);
        EXPECT_EQ(segment->m_pNode->m_parent, -1);
        EXPECT_EQ(segment->m_pNode->m_kind, NODE_SEGMENT);
        total += segment->m_pSegmentInfo->m_totalFrames;
        for (INT_PTR v = 0; v < segment->m_views.GetSize(); ++v) {
            ProgramView* view = segment->m_views.GetAt(v);
            EXPECT_EQ(view->m_pNode->m_parent, s + 1);
            EXPECT_EQ(view->m_pNode->m_index, v + 1);
            EXPECT_EQ(view->m_pNode->m_kind, NODE_VIEW);
            for (INT_PTR p = 0; p < view->m_programs.GetSize(); ++p) {
                NodeInfo* node = view->m_programs.GetAt(p)->m_pNode;
                // ASSERT stops the walk before a missing node is dereferenced.
                ASSERT_NE(node, nullptr);
                EXPECT_EQ(node->m_parent, v + 1);
                EXPECT_EQ(node->m_index, p + 1);
                EXPECT_EQ(node->m_kind, NODE_PROGRAM);
            }
        }
    }
    // The project total must equal the sum of the segment totals.
    EXPECT_EQ(m_doc->m_projectSettings.m_totalFrames, total);
}

} // namespace doctest
