// CReelcoreApp: the handle map. Handles come from a counter, so they are
// positive, unique while open, and say nothing about addresses.
#include "ReelcoreApp.h"
#include "FramePlayer.h"
#include "PictureBuffers.h"

#include <chrono>
#include <climits>
#include <mutex>
#include <vector>

namespace {

CReelcoreApp theApp;

constexpr auto kMapLockWait = std::chrono::milliseconds(1000);
// How long the library's end waits, for all the players still open
// together, for their decoding threads to stop; one still running then is
// ended (see CFramePlayer::CloseAtLibraryEnd).
constexpr auto kLibraryEndWait = std::chrono::milliseconds(5000);

// Every player is closed under the loader lock when the library unloads:
// a decoding thread that has left cannot be waited for then (it needs that
// lock to end), so the players rely on the thread's own stopped mark.
class CLoaderLockScope {
public:
    CLoaderLockScope() { CFramePlayer::s_loaderLockHeld = true; }
    ~CLoaderLockScope() { CFramePlayer::s_loaderLockHeld = false; }
    CLoaderLockScope(const CLoaderLockScope&) = delete;
    CLoaderLockScope& operator=(const CLoaderLockScope&) = delete;
};

} // namespace

CReelcoreApp& TheReelcoreApp()
{
    return theApp;
}

CReelcoreApp::CReelcoreApp()
    : CWinApp(L"Reelcore")
    , m_players(new CPlayerMap(10))
{
    m_players->InitHashTable(17);
}

CReelcoreApp::~CReelcoreApp()
{
    delete m_players;
}

BOOL CReelcoreApp::InitInstance()
{
    return CWinApp::InitInstance();
}

int CReelcoreApp::ExitInstance()
{
    if (m_processEnding) {
        // Left behind on purpose: closing would wait for dead threads and
        // locks they may hold.
        m_players = nullptr;
        return CWinApp::ExitInstance();
    }
    try {
        CLoaderLockScope loaderLock;
        std::vector<std::shared_ptr<CFramePlayer>> players;
        {
            const std::unique_lock<CTimedLock> lock(m_mapLock, kMapLockWait);
            if (lock.owns_lock() && m_players != nullptr) {
                for (const CPlayerMap::CPair* pair = m_players->PGetFirstAssoc(); pair != nullptr;
                     pair = m_players->PGetNextAssoc(pair))
                    players.push_back(pair->value);
                m_players->RemoveAll();
            }
        }
        const auto deadline = std::chrono::steady_clock::now() + kLibraryEndWait;
        for (auto& player : players)
            player->CloseAtLibraryEnd(deadline);
        DropPictureBuffers(true);
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
        // Nothing may leave the library's entry point.
    }
    return CWinApp::ExitInstance();
}

CString CReelcoreApp::KeyOf(int handle)
{
    CString key;
    key.Format(L"%d", handle);
    return key;
}

int CReelcoreApp::AddPlayer(std::shared_ptr<CFramePlayer> player)
{
    // The callers' references share one count, apart from the thread's: the
    // last of them closes the player and lets go of it, which leaves it to
    // the thread when that still runs.
    CFramePlayer* const raw = player.get();
    const std::shared_ptr<CFramePlayer> shared(raw, [player = std::move(player)](CFramePlayer* closing) mutable {
        try {
            closing->Close();
        } catch (...) {
            // Nothing may leave a release of the last reference.
        }
        player.reset();
    });
    const std::unique_lock<CTimedLock> lock(m_mapLock, kMapLockWait);
    if (!lock.owns_lock() || m_players == nullptr)
        return -1;
    int handle = m_lastHandle;
    CString key;
    do {
        handle = handle == INT_MAX ? 1 : handle + 1;
        key = KeyOf(handle);
    } while (m_players->PLookup(key) != nullptr);
    m_players->SetAt(key, shared);
    m_lastHandle = handle;
    return handle;
}

std::shared_ptr<CFramePlayer> CReelcoreApp::FindPlayer(int handle)
{
    if (handle <= 0)
        return nullptr;
    const CString key = KeyOf(handle);
    std::shared_ptr<CFramePlayer> player;
    const std::unique_lock<CTimedLock> lock(m_mapLock, kMapLockWait);
    if (lock.owns_lock() && m_players != nullptr)
        m_players->Lookup(key, player);
    return player;
}

void CReelcoreApp::RemovePlayer(int handle)
{
    if (handle <= 0)
        return;
    const CString key = KeyOf(handle);
    std::shared_ptr<CFramePlayer> player;
    {
        const std::unique_lock<CTimedLock> lock(m_mapLock, kMapLockWait);
        if (!lock.owns_lock() || m_players == nullptr || !m_players->Lookup(key, player))
            return;
        m_players->RemoveKey(key);
    }
    // Closed outside the map lock: stopping a decoding thread must not hold
    // up the other handles' calls. A call of the handle still running on
    // another thread ends soon and closes the player as it returns.
    player->Abandon();
    player.reset();
}
