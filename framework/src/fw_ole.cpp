// OLE data transfer: the IDataObject behind COleDataSource, the IDropSource
// used by its drags, COleDataObject and the IDropTarget behind COleDropTarget.
#include "afxole.h"
#include "fw_modal.h"

#include <shlobj.h>

namespace {
// OleInitialize applies per thread, so the flag is per thread and AfxOleInit initializes each
// thread at most once.
thread_local bool t_bOleInitialized = false;
// The data source of this module that was last put on the clipboard.
COleDataSource* g_pClipboardSource = nullptr;

// Copies the full GlobalSize of the source, which can exceed the size first requested, into a new
// moveable block. The caller owns the copy. On any failure the partial copy is freed and null is
// returned.
HGLOBAL CopyGlobal(HGLOBAL hSource)
{
    if (hSource == nullptr)
        return nullptr;
    SIZE_T size = ::GlobalSize(hSource);
    HGLOBAL hCopy = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (hCopy == nullptr)
        return nullptr;
    const void* pSrc = ::GlobalLock(hSource);
    void* pDst = ::GlobalLock(hCopy);
    if (pSrc == nullptr || pDst == nullptr) {
        if (pSrc != nullptr)
            ::GlobalUnlock(hSource);
        if (pDst != nullptr)
            ::GlobalUnlock(hCopy);
        ::GlobalFree(hCopy);
        return nullptr;
    }
    memcpy(pDst, pSrc, size);
    ::GlobalUnlock(hSource);
    ::GlobalUnlock(hCopy);
    return hCopy;
}

// Ends the drag when the left button is released, cancels it on Escape.
class CDefaultDropSource : public IDropSource {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IDropSource) {
            *ppv = static_cast<IDropSource*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // Reference counting is a fixed 1 because the object lives on DoDragDrop's stack for exactly
    // the drag.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL fEscapePressed, DWORD grfKeyState) override
    {
        // Escape is checked first, so Escape together with a button release cancels the drag
        // rather than dropping.
        if (fEscapePressed)
            return DRAGDROP_S_CANCEL;
        if ((grfKeyState & MK_LBUTTON) == 0)
            return DRAGDROP_S_DROP;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};
} // namespace

BOOL AFXAPI AfxOleInit()
{
    if (t_bOleInitialized)
        return TRUE;
    if (FAILED(::OleInitialize(nullptr)))
        return FALSE;
    t_bOleInitialized = true;
    return TRUE;
}

BOOL AFXAPI AfxOleIsThreadInitialized()
{
    return t_bOleInitialized ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------
// COleDataSource

class COleDataSource::XDataObject : public IDataObject {
public:
    explicit XDataObject(COleDataSource* pOwner)
        : m_pOwner(pOwner)
    {
    }
    virtual ~XDataObject() = default;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IDataObject) {
            *ppv = static_cast<IDataObject*>(this);
            // A successful query adds a reference, as COM requires; the count goes to the owning
            // data source.
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // This object has no count of its own; the owner's count decides when both are deleted.
    ULONG STDMETHODCALLTYPE AddRef() override { return m_pOwner->InternalAddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return m_pOwner->InternalRelease(); }

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* pFormat, STGMEDIUM* pMedium) override
    {
        if (pFormat == nullptr || pMedium == nullptr)
            return E_INVALIDARG;
        // Passing QueryGetData first guarantees that FindEntry below finds an entry.
        HRESULT hr = QueryGetData(pFormat);
        if (hr != S_OK)
            return hr;
        // Each request gets its own copy, so the source keeps its handle for later requests. With
        // `pUnkForRelease` null, the receiver's ReleaseStgMedium frees the copy.
        HGLOBAL hCopy = CopyGlobal(m_pOwner->FindEntry(pFormat->cfFormat)->hGlobal);
        if (hCopy == nullptr)
            return E_OUTOFMEMORY;
        pMedium->tymed = TYMED_HGLOBAL;
        pMedium->hGlobal = hCopy;
        pMedium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* pFormat) override
    {
        if (pFormat == nullptr)
            return E_INVALIDARG;
        // Only HGLOBAL data of the content aspect is offered, whatever format is asked for.
        if ((pFormat->tymed & TYMED_HGLOBAL) == 0)
            return DV_E_TYMED;
        if (pFormat->dwAspect != DVASPECT_CONTENT)
            return DV_E_DVASPECT;
        return m_pOwner->FindEntry(pFormat->cfFormat) != nullptr ? S_OK : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* pOut) override
    {
        if (pOut != nullptr)
            pOut->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppEnum) override
    {
        if (ppEnum == nullptr)
            return E_INVALIDARG;
        *ppEnum = nullptr;
        if (dwDirection != DATADIR_GET)
            return E_NOTIMPL;
        INT_PTR n = m_pOwner->m_entries.GetSize();
        CArray<FORMATETC, const FORMATETC&> formats;
        for (INT_PTR i = 0; i < n; i++) {
            // One descriptor per cached entry, in the order the entries were added.
            FORMATETC fe { m_pOwner->m_entries[i].cf, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL };
            formats.Add(fe);
        }
        // An empty source passes a null array with a count of 0.
        return ::SHCreateStdEnumFmtEtc(static_cast<UINT>(n), n > 0 ? formats.GetData() : nullptr, ppEnum);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override
    {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    COleDataSource* m_pOwner;
};

IMPLEMENT_DYNAMIC(COleDataSource, CCmdTarget)

COleDataSource::COleDataSource()
    : m_pDataObject(new XDataObject(this))
{
}

COleDataSource::~COleDataSource()
{
    // The global is cleared so that GetClipboardOwner never returns a deleted source.
    if (g_pClipboardSource == this)
        g_pClipboardSource = nullptr;
    // Frees every cached handle before the interface object goes.
    Empty();
    delete m_pDataObject;
}

COleDataSource::Entry* COleDataSource::FindEntry(CLIPFORMAT cf)
{
    for (INT_PTR i = 0; i < m_entries.GetSize(); i++) {
        if (m_entries[i].cf == cf)
            return &m_entries[i];
    }
    return nullptr;
}

void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal)
{
    // The source takes ownership of `hGlobal`. A format already cached has its old handle freed
    // and replaced, not duplicated.
    if (Entry* pEntry = FindEntry(cfFormat)) {
        ::GlobalFree(pEntry->hGlobal);
        pEntry->hGlobal = hGlobal;
        return;
    }
    m_entries.Add(Entry { cfFormat, hGlobal });
}

void COleDataSource::Empty()
{
    for (INT_PTR i = 0; i < m_entries.GetSize(); i++)
        ::GlobalFree(m_entries[i].hGlobal);
    m_entries.RemoveAll();
}

IDataObject* COleDataSource::GetDataObject()
{
    return m_pDataObject;
}

ULONG COleDataSource::InternalAddRef()
{
    return static_cast<ULONG>(::InterlockedIncrement(&m_dwRef));
}

ULONG COleDataSource::InternalRelease()
{
    LONG n = ::InterlockedDecrement(&m_dwRef);
    // The source deletes itself when the count reaches zero, so it must not be touched after its
    // last release.
    if (n == 0)
        delete this;
    return static_cast<ULONG>(n);
}

void COleDataSource::SetClipboard()
{
    // On success the clipboard holds its own reference; ours ends here either way.
    if (SUCCEEDED(::OleSetClipboard(m_pDataObject)))
        g_pClipboardSource = this;
    // If this was the last reference the source is deleted here, so the caller must not use it
    // after SetClipboard.
    InternalRelease();
}

COleDataSource* PASCAL COleDataSource::GetClipboardOwner()
{
    if (g_pClipboardSource == nullptr)
        return nullptr;
    // The remembered source counts only while OLE still holds its data object; once the clipboard
    // has been replaced, it yields null.
    if (::OleIsCurrentClipboard(g_pClipboardSource->m_pDataObject) != S_OK)
        return nullptr;
    return g_pClipboardSource;
}

void PASCAL COleDataSource::FlushClipboard()
{
    // OleFlushClipboard is called only when this module's data is on the clipboard.
    if (GetClipboardOwner() != nullptr)
        ::OleFlushClipboard();
}

DROPEFFECT COleDataSource::DoDragDrop(DWORD dwEffects, LPCRECT)
{
    CDefaultDropSource source;
    DWORD dwEffect = DROPEFFECT_NONE;
    // Held, not disabled: a disabled window would take no drop.
    CModalHold hold;
    // The rectangle argument is unused. A cancelled drag and a failing call both report
    // DROPEFFECT_NONE.
    HRESULT hr = ::DoDragDrop(m_pDataObject, &source, dwEffects, &dwEffect);
    return hr == DRAGDROP_S_DROP ? dwEffect : DROPEFFECT_NONE;
}

// ---------------------------------------------------------------------------
// COleDataObject

COleDataObject::~COleDataObject()
{
    Release();
}

void COleDataObject::Attach(LPDATAOBJECT lpDataObject, BOOL bAutoRelease)
{
    // Any earlier object is let go first, so attaching never leaks the old reference.
    Release();
    m_lpDataObject = lpDataObject;
    m_bAutoRelease = bAutoRelease;
}

LPDATAOBJECT COleDataObject::Detach()
{
    // Ownership passes to the caller, and Release afterwards does nothing to the detached object.
    LPDATAOBJECT p = m_lpDataObject;
    m_lpDataObject = nullptr;
    return p;
}

void COleDataObject::Release()
{
    if (m_lpDataObject != nullptr && m_bAutoRelease)
        m_lpDataObject->Release();
    m_lpDataObject = nullptr;
}

BOOL COleDataObject::AttachClipboard()
{
    LPDATAOBJECT p = nullptr;
    if (FAILED(::OleGetClipboard(&p)) || p == nullptr)
        return FALSE;
    // OleGetClipboard hands over a reference, so the object is attached with auto release to
    // balance it.
    Attach(p, TRUE);
    return TRUE;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cfFormat) const
{
    if (m_lpDataObject == nullptr)
        return FALSE;
    FORMATETC fe { cfFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL };
    return m_lpDataObject->QueryGetData(&fe) == S_OK ? TRUE : FALSE;
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cfFormat) const
{
    if (m_lpDataObject == nullptr)
        return nullptr;
    FORMATETC fe { cfFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL };
    STGMEDIUM medium {};
    if (FAILED(m_lpDataObject->GetData(&fe, &medium)))
        return nullptr;
    HGLOBAL hResult = nullptr;
    // The result is always a private copy owned by the caller, and the medium is released in every
    // case. Data on any medium other than HGLOBAL yields null.
    if (medium.tymed == TYMED_HGLOBAL)
        hResult = CopyGlobal(medium.hGlobal);
    ::ReleaseStgMedium(&medium);
    return hResult;
}

// ---------------------------------------------------------------------------
// COleDropTarget

class COleDropTarget::XDropTarget : public IDropTarget {
public:
    explicit XDropTarget(COleDropTarget* pOwner)
        : m_pOwner(pOwner)
    {
    }
    virtual ~XDropTarget() = default;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IDropTarget) {
            *ppv = static_cast<IDropTarget*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The target lives as long as its owner, which revokes it first.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    // The data object is kept past this call, so it gets its own reference, which Attach with auto
    // release later balances.
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override
    {
        if (pdwEffect == nullptr)
            return E_INVALIDARG;
        if (pDataObj != nullptr)
            pDataObj->AddRef();
        m_pOwner->m_dataObject.Attach(pDataObj, TRUE);
        DROPEFFECT effect = m_pOwner->OnDragEnter(Wnd(), &m_pOwner->m_dataObject, grfKeyState, ClientPoint(pt));
        // The filtered effect is remembered because Drop uses it as the default drop effect.
        m_lastEffect = *pdwEffect = Filter(effect, *pdwEffect);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override
    {
        if (pdwEffect == nullptr)
            return E_INVALIDARG;
        CPoint point = ClientPoint(pt);
        // Scrolling is asked about first. When OnDragScroll reports a scroll, OnDragOver is
        // skipped for this move.
        DROPEFFECT effect = m_pOwner->OnDragScroll(Wnd(), grfKeyState, point);
        if ((effect & DROPEFFECT_SCROLL) == 0)
            effect = m_pOwner->OnDragOver(Wnd(), &m_pOwner->m_dataObject, grfKeyState, point);
        m_lastEffect = *pdwEffect = Filter(effect, *pdwEffect);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override
    {
        m_pOwner->OnDragLeave(Wnd());
        // Drops the reference taken in DragEnter, since no drop follows a leave.
        m_pOwner->m_dataObject.Release();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* pDataObj, DWORD, POINTL pt, DWORD* pdwEffect) override
    {
        if (pdwEffect == nullptr)
            return E_INVALIDARG;
        // The object from DragEnter is kept when it is the same one; a different object replaces
        // it with its own reference.
        if (pDataObj != nullptr && pDataObj != m_pOwner->m_dataObject.m_lpDataObject) {
            pDataObj->AddRef();
            m_pOwner->m_dataObject.Attach(pDataObj, TRUE);
        }
        CPoint point = ClientPoint(pt);
        // The last effect reported during the drag, minus the scroll bit, becomes the default.
        DROPEFFECT dropDefault = m_lastEffect & ~DROPEFFECT_SCROLL;
        DROPEFFECT effect = m_pOwner->OnDropEx(Wnd(), &m_pOwner->m_dataObject, dropDefault, *pdwEffect, point);
        // A result of -1 means OnDropEx did not handle the drop. OnDrop then decides, and success
        // reports the default effect.
        if (effect == static_cast<DROPEFFECT>(-1))
            effect
                = m_pOwner->OnDrop(Wnd(), &m_pOwner->m_dataObject, dropDefault, point) ? dropDefault : DROPEFFECT_NONE;
        *pdwEffect = effect;
        m_pOwner->m_dataObject.Release();
        return S_OK;
    }

private:
    // Resolves the registered window at each call, so the handlers receive the current wrapper.
    CWnd* Wnd() const { return CWnd::FromHandle(m_pOwner->m_hWnd); }
    // OLE gives screen coordinates; the handlers receive client coordinates of the registered
    // window.
    CPoint ClientPoint(POINTL pt) const
    {
        CPoint point(pt.x, pt.y);
        ::ScreenToClient(m_pOwner->m_hWnd, &point);
        return point;
    }
    // Keeps the scroll bit and drops every other effect the source does not allow. For example,
    // COPY|SCROLL with only MOVE allowed gives SCROLL, while COPY|MOVE with only MOVE allowed
    // gives MOVE.
    static DROPEFFECT Filter(DROPEFFECT effect, DWORD dwAllowed)
    {
        DROPEFFECT scroll = effect & DROPEFFECT_SCROLL;
        effect &= ~DROPEFFECT_SCROLL;
        if ((effect & dwAllowed) == 0)
            effect = DROPEFFECT_NONE;
        return (effect & dwAllowed) | scroll;
    }
    COleDropTarget* m_pOwner;
    // Holds the effect most recently returned to OLE, so Drop can derive its default from it.
    DROPEFFECT m_lastEffect = DROPEFFECT_NONE;
};

IMPLEMENT_DYNAMIC(COleDropTarget, CCmdTarget)

COleDropTarget::COleDropTarget()
    : m_pDropTarget(new XDropTarget(this))
{
}

COleDropTarget::~COleDropTarget()
{
    // The qualified call runs this class's Revoke directly, and the window is unregistered before
    // the target is deleted.
    if (m_hWnd != nullptr)
        COleDropTarget::Revoke();
    delete m_pDropTarget;
}

IDropTarget* COleDropTarget::GetDropTarget()
{
    return m_pDropTarget;
}

BOOL COleDropTarget::Register(CWnd* pWnd)
{
    HWND hWnd = AfxSafeHwnd(pWnd);
    if (hWnd == nullptr)
        return FALSE;
    // `m_hWnd` is set only after registration succeeds, so a failed Register leaves the target
    // unregistered.
    if (FAILED(::RegisterDragDrop(hWnd, m_pDropTarget)))
        return FALSE;
    m_hWnd = hWnd;
    return TRUE;
}

void COleDropTarget::Revoke()
{
    if (m_hWnd != nullptr)
        ::RevokeDragDrop(m_hWnd);
    // Cleared even without a window, so the destructor does not revoke twice.
    m_hWnd = nullptr;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint)
{
    // The default refuses every drag; subclasses override the handlers to accept one.
    return DROPEFFECT_NONE;
}

DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint)
{
    return FALSE;
}

DROPEFFECT COleDropTarget::OnDropEx(CWnd*, COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint)
{
    // -1 is the marker Drop reads as "not handled", which hands the drop to OnDrop.
    return static_cast<DROPEFFECT>(-1);
}

void COleDropTarget::OnDragLeave(CWnd*) { }

DROPEFFECT COleDropTarget::OnDragScroll(CWnd*, DWORD, CPoint)
{
    // Returning no scroll bit lets DragOver go on to OnDragOver.
    return DROPEFFECT_NONE;
}
