// CClipScan: see ClipScan.h.
#include "ClipScan.h"
#include "DecoderFeed.h"
#include "MmxState.h"
#include "ClipPictureCount.h"
#include "PlayerTestSettings.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {
// Keys sent whose pictures have not come after this many packets more are
// forgotten (the decoder dropped them).
constexpr int64_t kKeyWait = 64;
// Packets read in one turn of a scan: a few pictures' decoding, the longest
// another thread waits for the scan's lock; many more only counted.
constexpr int kStepsPerTurn = 4;
constexpr int kCountsPerTurn = 64;
// A resumed key whose own picture has not come after this many others gave
// none: the pass starts again from the clip's start.
constexpr int kMaxBeforeResumedKey = 32;
// Packets that leave a doubt after which the clip is decoded to its end,
// each doubt costing a new start of the pass.
constexpr int kMostDoubts = 8;
// How often a thread waiting for another's turn asks whether to stop.
constexpr auto kTurnWait = std::chrono::milliseconds(50);
// How long a close waits to rest the file while another thread scans.
constexpr auto kRestWait = std::chrono::milliseconds(200);

} // namespace

SPacketMark MarkOf(const AVPacket* packet)
{
    SPacketMark mark;
    mark.pos = packet->pos;
    mark.pts = packet->pts;
    mark.dts = packet->dts;
    mark.size = packet->size > 0 ? static_cast<uint32_t>(packet->size) : 0;
    mark.key = (packet->flags & AV_PKT_FLAG_KEY) != 0;
    mark.hash = packet->data != nullptr ? MarkHash(packet->data, packet->data + mark.size, mark.size)
                                        : MarkHash(nullptr, nullptr, 0);
    return mark;
}

bool ReadToPacket(AVFormatContext* format, int streamIndex, const SPacketMark& mark, AVPacket* packet)
{
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index != streamIndex) {
            av_packet_unref(packet);
            continue;
        }
        const SPacketMark read = MarkOf(packet);
        if (SamePacket(read, mark))
            return true;
        // A program stream's parser may give the first picture after a seek
        // with the tail of the picture before it in front: the packet's
        // bytes end with the marked ones, which are kept.
        const size_t size = size_t(std::max(packet->size, 0));
        if (size > mark.size && mark.size > 0 && (read.pos == mark.pos || read.pos < 0)
            && MarkHash(packet->data + (size - mark.size), packet->data + size, mark.size) == mark.hash) {
            packet->data += size - mark.size;
            packet->size = int(mark.size);
            return true;
        }
        av_packet_unref(packet);
        // Landed past it.
        if (read.pos >= 0 && mark.pos >= 0 && read.pos > mark.pos)
            break;
    }
    av_packet_unref(packet);
    return false;
}

bool SeekToPacket(AVFormatContext* format, int streamIndex, const SPacketMark& mark, AVPacket* packet)
{
    const int64_t stamp = EarliestStamp(mark);
    return stamp != SPacketMark::kNoStamp && av_seek_frame(format, streamIndex, stamp, AVSEEK_FLAG_BACKWARD) >= 0
        && ReadToPacket(format, streamIndex, mark, packet);
}

AVFormatContext* OpenClipFile(const std::string& path, int streamIndex, int codec)
{
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) != 0)
        return nullptr;
    const bool probed = avformat_find_stream_info(format, nullptr) >= 0;
    HandBackMmxRegisters(); // the probe decodes pictures
    if (probed && unsigned(streamIndex) < format->nb_streams
        && format->streams[streamIndex]->codecpar->codec_id == codec)
        return format;
    avformat_close_input(&format);
    return nullptr;
}

CClipScan::CClipScan(std::string path, int streamIndex, int codec)
    : m_path(std::move(path))
    , m_streamIndex(streamIndex)
    , m_codec(codec)
{
}

CClipScan::~CClipScan()
{
    Release();
}

void CClipScan::Release()
{
    m_chunks.reset();
    // It reads the stream's parameters, which go with the file.
    m_intra.reset();
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
    avcodec_free_context(&m_decoder);
    avformat_close_input(&m_format);
}

bool CClipScan::Start()
{
    m_started = true;
    m_packets = 0;
    m_pictures = 0;
    m_keysSent.clear();
    m_keyWatch = CKeyWatch(m_codec == AV_CODEC_ID_HEVC);
    m_paletteSent = false;
    m_holding = false;
    m_awaitingKey = false;
    m_droppedBeforeKey = 0;
    m_leading.Begin(false);
    m_madeUp.Begin(false);
    m_resumeFailed = false;
    m_counter = CPictureCounter(m_index, 0);
    m_count.reset();
    m_format = OpenClipFile(m_path, m_streamIndex, m_codec);
    if (m_packet == nullptr)
        m_packet = av_packet_alloc();
    if (m_frame == nullptr)
        m_frame = av_frame_alloc();
    if (m_format == nullptr || m_packet == nullptr || m_frame == nullptr)
        return false;
    m_fileBytes = m_format->pb != nullptr ? std::max<int64_t>(avio_size(m_format->pb), 0) : 0;
    m_trail = ParameterTrailOf(m_format->streams[m_streamIndex]->codecpar);
    m_intra = MakeIntraCount(m_format->streams[m_streamIndex]->codecpar);
    m_intraCount = m_intra != nullptr && m_intra->Ready();
    {
        const AVCodecParameters* parameters = m_format->streams[m_streamIndex]->codecpar;
        m_userData = CMpeg4UserDataState(m_codec == AV_CODEC_ID_MPEG4
                ? Mpeg4UserDataOf(parameters->extradata, size_t(std::max(parameters->extradata_size, 0)))
                : SMpeg4UserData());
    }
    // Counted from the start while nothing left a doubt (a pass after an
    // earlier one counts again, as cheap as going on from where it was), or
    // on from a key a count may start at that decoding found past the last
    // doubt.
    const bool fromKey = m_countFromKey;
    m_countFromKey = false;
    if (m_doubts == 0 || (fromKey && m_doubts < kMostDoubts)) {
        m_count = MakePictureCount(m_format->streams[m_streamIndex]);
        if (!m_count) {
            m_doubts = kMostDoubts;
        } else if (!fromKey) {
            return true;
        } else {
            SKeyPicture key;
            if (m_index.Last(key) && key.exact && SeekToPacket(m_format, m_streamIndex, key.mark, m_packet)) {
                m_trail.Restart(key.sets, key.mark.pos);
                m_count->StartAt(key.picture);
                m_holding = true;
                m_pictures = key.picture;
                return true;
            }
            m_count.reset();
            m_doubts = kMostDoubts;
            return Restart();
        }
    }
    // A pass after an earlier one (the file was closed while the clip was
    // not played) or after a count that ended in doubt goes on from the
    // last key found.
    SKeyPicture last;
    const bool resume = m_covered > 0 && m_index.Last(last) && last.exact;
    // Decoded as the player decodes: the stream's own parameters, one thread.
    const AVStream* stream = m_format->streams[m_streamIndex];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (codec != nullptr && (m_decoder = avcodec_alloc_context3(codec)) != nullptr) {
        m_decoder->pkt_timebase = stream->time_base;
        m_decoder->thread_count = 1;
        // From a key that is no IDR frame an H.264 decoder would keep some
        // pictures back as not yet sound, which from the start it shows.
        if (resume)
            m_decoder->flags2 |= AV_CODEC_FLAG2_SHOW_ALL;
        // Only which pictures come and in what order counts here, never what
        // they show: the deblocking filter, a good part of the cost of
        // H.264 and HEVC, changes neither, as it runs after a picture's
        // slices have been read and only on its pixels. The decoder's skip
        // of frames would drop pictures and is not used.
        m_decoder->skip_loop_filter = AVDISCARD_ALL;
        if (avcodec_parameters_to_context(m_decoder, stream->codecpar) < 0
            || avcodec_open2(m_decoder, codec, nullptr) < 0)
            avcodec_free_context(&m_decoder);
    }
    m_openKeysShown.clear();
    m_followOpenRuns = m_decoder != nullptr && m_codec == AV_CODEC_ID_HEVC && !resume
        && m_openRuns.Begin(stream->codecpar->extradata, size_t(std::max(stream->codecpar->extradata_size, 0)));
    m_followGaps = m_decoder != nullptr && m_codec == AV_CODEC_ID_H264
        && m_gaps.Begin(stream->codecpar->extradata, size_t(std::max(stream->codecpar->extradata_size, 0)));
    m_chunkCounted = false;
    m_chunkLeaves = 0;
    if (m_intraCount && !m_chunksOff) {
        IIntraCount* intra = m_intra.get();
        m_chunks = CAviChunks::Open(
            m_format, m_streamIndex, m_path, [intra](size_t size) { return intra->HeadBytes(size); });
    }
    if (resume && m_decoder != nullptr && !Resume()) {
        // From the start, as a fresh open reads it.
        Release();
        m_started = false;
        m_covered = 0;
        m_knownCovered = 0;
        return Start();
    }
    return true;
}

bool CClipScan::Resume()
{
    SKeyPicture key;
    if (!m_index.Last(key) || !SeekToPacket(m_format, m_streamIndex, key.mark, m_packet))
        return false;
    m_trail.Restart(key.sets, key.mark.pos);
    GiveSets(m_decoder, key.sets);
    if (m_followGaps && key.sets)
        m_gaps.GiveSets(key.sets->data(), key.sets->size());
    m_holding = true;
    m_leading.Begin(m_codec == AV_CODEC_ID_MPEG4);
    m_madeUp.Begin(m_codec == AV_CODEC_ID_H264);
    // Counted on from the key's own picture, which is counted again.
    m_awaitingKey = !m_intraCount;
    m_pictures = key.picture;
    return true;
}

bool CClipScan::Step()
{
    if (m_chunks && m_chunks->Following() && !m_holding)
        return StepChunk();
    const bool held = m_holding;
    for (; !m_holding;) {
        if (av_read_frame(m_format, m_packet) < 0)
            return m_count && !m_count->Whole() ? StopCounting(INT64_MAX) : false;
        // A pass again from the start re-reads what was read: the share
        // shown does not go back.
        if (m_format->pb != nullptr)
            m_readBytes = std::max<int64_t>(m_readBytes, avio_tell(m_format->pb));
        if (m_packet->stream_index == m_streamIndex)
            break;
        av_packet_unref(m_packet);
    }
    m_holding = false;
    ++m_packetsRead;
    WaitTestDelay();
    m_trail.Take(m_packet->data, size_t(std::max(m_packet->size, 0)), m_packet->pos);
    if (m_count) {
        if (!Count()) {
            const int64_t pos = m_packet->pos >= 0 ? m_packet->pos : INT64_MAX;
            av_packet_unref(m_packet);
            return StopCounting(pos);
        }
    } else if (m_intraCount) {
        m_paletteSent = m_paletteSent || av_packet_get_side_data(m_packet, AV_PKT_DATA_PALETTE, nullptr) != nullptr;
        const uint8_t* data = m_packet->data;
        CountIntra(MarkOf(m_packet), data, m_packet->flags, [data] { return data; });
        if (m_chunks && m_chunkLeaves < kMostDoubts && m_chunks->Follow(m_packet))
            m_chunkCounted = false;
    } else if (m_decoder != nullptr) {
        if (!held && m_leading.Withholds(m_packet->data, size_t(std::max(m_packet->size, 0)))) {
            av_packet_unref(m_packet);
            return true;
        }
        Decode(m_packet);
        if (m_resumeFailed) {
            // The key gave no picture of its own: from the start.
            av_packet_unref(m_packet);
            Release();
            m_started = false;
            m_covered = 0;
            m_knownCovered = 0;
            return Start();
        }
        if (m_countFromKey) {
            // Past the doubt: counted again from the key decoding found.
            av_packet_unref(m_packet);
            NoteCovered();
            return Restart();
        }
    } else {
        m_counter.Add(MarkOf(m_packet), (m_packet->flags & AV_PKT_FLAG_DISCARD) != 0);
        m_pictures = m_counter.Count();
    }
    av_packet_unref(m_packet);
    NoteCovered();
    return true;
}

void CClipScan::NoteCovered()
{
    m_covered = std::max(m_covered, m_pictures);
    m_knownCovered = m_covered;
}

void CClipScan::WaitTestDelay()
{
    if (const int delay = ScanDelayMs(); delay > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
}

bool CClipScan::Count()
{
    const SPacketMark mark = MarkOf(m_packet);
    const bool discarded = (m_packet->flags & (AV_PKT_FLAG_DISCARD | AV_PKT_FLAG_CORRUPT)) != 0;
    std::vector<SKeyPicture> keys;
    const size_t size = size_t(std::max(m_packet->size, 0));
    if (!m_count->Add(mark, m_packet->data, size, discarded, keys)) {
        // A packet without its shown stamp: the demuxer gives none (an
        // elementary stream), and no count past it would go far. The clip
        // is decoded to its end.
        if (mark.pts == SPacketMark::kNoStamp)
            m_doubts = kMostDoubts - 1;
        // Keys a decode past the doubt cannot start from: the pass after
        // it goes on from the last key left, and decoding finds them no
        // more.
        const int64_t sound = m_count->KeysSoundThrough();
        if (sound != INT64_MAX)
            NoteMissedReference(sound, mark.pos);
        return false;
    }
    for (const SKeyPicture& key : keys)
        AddKey(key);
    m_pictures = m_count->Settled();
    return true;
}

bool CClipScan::CountIntra(
    const SPacketMark& mark, const uint8_t* head, int flags, const std::function<const uint8_t*()>& whole)
{
    IIntraCount::SRead read;
    if (!m_intra->Read(head, mark.size, (flags & (AV_PKT_FLAG_DISCARD | AV_PKT_FLAG_CORRUPT)) != 0, read)) {
        const uint8_t* data = whole();
        if (data == nullptr)
            return false;
        read.pictures = m_intra->Decode(data, mark.size, (flags & AV_PKT_FLAG_DISCARD) != 0);
        read.key = false;
    }
    // A palette beside the first packet only: no later key has it.
    bool key = read.key && !m_paletteSent && (mark.key || !m_intra->KeysFlagged());
    for (int pictures = read.pictures; pictures > 0; --pictures) {
        if (key)
            AddKey(SKeyPicture { mark, m_pictures, true });
        key = false;
        ++m_pictures;
    }
    return true;
}

void CClipScan::AddKey(SKeyPicture key)
{
    if (!key.sets)
        key.sets = m_trail.Before(key.mark.pos);
    m_index.AddKey(key);
}

bool CClipScan::StepChunk()
{
    SPacketMark mark;
    const uint8_t* data = nullptr;
    // A chunk whose whole cannot be read after all is read again by the
    // demuxer.
    if (m_chunks->Next(mark, data) != CAviChunks::EChunk::Read || !m_intra->WholePacket(data, size_t(mark.size))
        || !CountIntra(mark, data, 0, [this, &mark] { return m_chunks->Whole(mark); }))
        return LeaveChunks();
    m_lastChunk = mark;
    m_chunkCounted = true;
    ++m_packetsRead;
    m_readBytes = std::max<int64_t>(m_readBytes, m_chunks->ReadTo());
    WaitTestDelay();
    NoteCovered();
    return true;
}

bool CClipScan::LeaveChunks()
{
    m_chunks->Leave();
    ++m_chunkLeaves;
    if (!m_chunkCounted)
        return true;
    m_chunkCounted = false;
    if (SeekToPacket(m_format, m_streamIndex, m_lastChunk, m_packet)) {
        av_packet_unref(m_packet);
        return true;
    }
    // The demuxer cannot be put there: read again from the start without
    // the index.
    m_chunksOff = true;
    return Restart();
}

bool CClipScan::StopCounting(int64_t pos)
{
    ++m_doubts;
    m_doubtPos = pos;
    return Restart();
}

bool CClipScan::Restart()
{
    Release();
    m_started = false;
    return Start();
}

void CClipScan::Decode(AVPacket* packet)
{
    if (packet != nullptr) {
        const SPacketMark mark = MarkOf(packet);
        const int64_t stamp = m_packets++;
        m_paletteSent = m_paletteSent || av_packet_get_side_data(packet, AV_PKT_DATA_PALETTE, nullptr) != nullptr;
        const AVCodecParameters* parameters = m_format->streams[m_streamIndex]->codecpar;
        const size_t size = size_t(std::max(packet->size, 0));
        // Packed B pictures, as the packets' user data turn them on or off,
        // and the XviD build they name.
        const SMpeg4UserData said
            = m_codec == AV_CODEC_ID_MPEG4 ? Mpeg4UserDataOf(packet->data, size) : SMpeg4UserData();
        m_userData.Take(said);
        if (m_followGaps && m_gaps.Missing(packet->data, size))
            NoteMissedReference(m_index.LastIdr(), mark.pos);
        if (mark.key && (packet->flags & AV_PKT_FLAG_DISCARD) == 0) {
            // A fresh decoder started at an MPEG-4 part 2 key packs and knows
            // the build as the stream's configuration and the key's packet
            // say.
            const bool idr = CountStartsAt(parameters, packet->data, size) && m_userData.FreshAlike(said);
            SKeySent sent { stamp, mark, idr };
            // An H.264 recovery point while the decoder holds a long-term
            // reference (its own marking counted).
            sent.unsound = !idr && m_followGaps && m_gaps.LongTermHeld();
            m_keysSent.push_back(sent);
        }
        while (!m_keysSent.empty() && m_keysSent.front().stamp < stamp - kKeyWait)
            m_keysSent.pop_front();
        m_keyWatch.Sent(stamp, HevcSliceTypeOf(parameters, packet->data, size));
        if (m_followOpenRuns)
            DropUnsoundOpenKeys(stamp, packet->data, size);
        // Stamped with its number: the picture decoded from it carries it.
        packet->pts = stamp;
        packet->dts = AV_NOPTS_VALUE;
    }
    if (FeedDecoder(m_decoder, packet))
        TakeDecoded();
    else if (packet != nullptr)
        m_keyWatch.Gone(packet->pts); // refused: no picture of it to wait for
    HandBackMmxRegisters();
}

void CClipScan::DropUnsoundOpenKeys(int64_t stamp, const uint8_t* data, size_t size)
{
    std::vector<int64_t> unsound;
    m_openRuns.Sent(stamp, data, size, unsound);
    for (const int64_t key : unsound) {
        const auto sent
            = std::find_if(m_keysSent.begin(), m_keysSent.end(), [key](const SKeySent& k) { return k.stamp == key; });
        if (sent != m_keysSent.end()) {
            sent->unsound = true;
            continue;
        }
        const auto shown = std::find_if(m_openKeysShown.begin(), m_openKeysShown.end(),
            [key](const std::pair<int64_t, int64_t>& k) { return k.first == key; });
        if (shown == m_openKeysShown.end())
            continue;
        // Indexed or still watched: the keys from it on go (later ones a
        // seek then decodes to from an earlier key), and it never comes.
        m_index.DropAfter(shown->second - 1);
        m_unsoundOpenKeys.push_back(shown->second);
    }
}

void CClipScan::NoteMissedReference(int64_t soundThrough, int64_t pos)
{
    m_index.DropAfter(soundThrough);
    m_missedReferences.push_back(SMissedReference { soundThrough, pos });
}

void CClipScan::TakeDecoded()
{
    while (avcodec_receive_frame(m_decoder, m_frame) == 0) {
        const int64_t stamp = m_frame->pts;
        if (m_awaitingKey && stamp != 0) {
            // Before the resumed key's own picture: counted by the pass
            // before. The key's packet was stamped 0.
            av_frame_unref(m_frame);
            if (++m_droppedBeforeKey > kMaxBeforeResumedKey)
                m_resumeFailed = true;
            m_keyWatch.Gone(stamp);
            continue;
        }
        m_awaitingKey = false;
        if (m_madeUp.MadeUp(stamp)) {
            av_frame_unref(m_frame);
            continue;
        }
        std::optional<SFoundKey> found;
        const auto key = std::find_if(
            m_keysSent.begin(), m_keysSent.end(), [stamp](const SKeySent& sent) { return sent.stamp == stamp; });
        if (key != m_keysSent.end()) {
            // Only a packet the decoder, too, finds a key or an intra picture
            // in is a place to start from: an AVI without its index calls
            // every packet a key, and a picture decoded from one that is not
            // lacks all that it takes from the pictures before. An H.264
            // intra picture is one only with a recovery point at once (the
            // decoder calls it a key then): the pictures after others may
            // still refer to pictures before it. A VP9 intra-only frame is
            // none either: it keeps the references it does not refresh and
            // may keep the probability contexts, which only a key frame (the
            // decoder calls it a key) resets.
            const bool intra
                = m_frame->pict_type == AV_PICTURE_TYPE_I && m_codec != AV_CODEC_ID_H264 && m_codec != AV_CODEC_ID_VP9;
            // A run from an MPEG-4 part 2 key of interlaced pictures may
            // count its field times otherwise than the decode (ClipMpeg4.h):
            // no place to start from, where decoding found it.
            const bool fieldTimes = m_codec == AV_CODEC_ID_MPEG4 && m_frame->interlaced_frame;
            // Nor is one after B pictures given without delay (m_undelayedB).
            // A key the decoder concealed damage in shows there what a
            // decode from the start had before it.
            const bool concealed = m_frame->decode_error_flags != 0;
            // Where the count reads keys from the picture headers, only a
            // key they show starts a decode as the decode from the start
            // goes (a fresh decoder takes on nothing else the headers before
            // it left; for H.263 and FLV no key does).
            const bool read = key->idr || !KeysReadFromHeaders(m_codec);
            // A key before a reference picture the count found missing or
            // unreadable (and after the last key left before it): past that
            // picture a decode from it lacks what the pictures there refer to.
            const SPacketMark& at = key->mark;
            const bool beforeMissing = !key->idr
                && std::any_of(m_missedReferences.begin(), m_missedReferences.end(), [&](const SMissedReference& m) {
                       return m_pictures > m.keysSoundThrough && (m.pos < 0 || at.pos < 0 || at.pos < m.pos);
                   });
            if ((m_frame->key_frame || intra) && !fieldTimes && !m_undelayedB && !m_paletteSent && !concealed && read
                && !beforeMissing && !key->unsound) {
                // With the sets read so far, as the key may be indexed later.
                found = SFoundKey { SKeyPicture { key->mark, m_pictures, true }, key->idr };
                found->key.sets = m_trail.Before(key->mark.pos);
                if (m_followOpenRuns && !key->idr) {
                    m_openKeysShown.emplace_back(stamp, m_pictures);
                    if (m_openKeysShown.size() > size_t(kKeyWait))
                        m_openKeysShown.pop_front();
                }
            }
            m_keysSent.erase(key);
        }
        if (m_codec == AV_CODEC_ID_MPEG4 && m_frame->pict_type == AV_PICTURE_TYPE_B && m_decoder->has_b_frames == 0)
            m_undelayedB = true;
        std::vector<SFoundKey> settled;
        m_keyWatch.Shown(stamp, found ? &*found : nullptr, settled);
        AddFoundKeys(settled);
        ++m_pictures;
        av_frame_unref(m_frame);
    }
}

void CClipScan::AddFoundKeys(const std::vector<SFoundKey>& keys)
{
    for (const SFoundKey& found : keys) {
        if (std::find(m_unsoundOpenKeys.begin(), m_unsoundOpenKeys.end(), found.key.picture) != m_unsoundOpenKeys.end())
            continue;
        const size_t count = m_index.Count();
        SKeyPicture key = found.key;
        key.idr = found.idr && (m_codec == AV_CODEC_ID_H264 || m_codec == AV_CODEC_ID_HEVC);
        AddKey(key);
        // A key past the last doubt: the count goes on from it when it is an
        // IDR key (a count starts at one).
        const SPacketMark& mark = found.key.mark;
        if (m_index.Count() > count && found.idr && m_doubts > 0 && m_doubts < kMostDoubts && mark.pos >= 0
            && mark.pos > m_doubtPos)
            m_countFromKey = true;
    }
}

void CClipScan::Finish()
{
    if (m_count) {
        std::vector<SKeyPicture> keys;
        m_count->Finish(keys);
        for (const SKeyPicture& key : keys)
            AddKey(key);
        m_pictures = m_count->Settled();
        m_totalExact = true;
    } else if (m_decoder != nullptr) {
        Decode(nullptr);
        std::vector<SFoundKey> settled;
        m_keyWatch.Finish(settled);
        AddFoundKeys(settled);
        m_totalExact = true;
    } else {
        m_counter.Finish();
        m_pictures = m_counter.Count();
    }
    NoteCovered();
    if (m_total < 0 || (m_totalExact && m_total != m_pictures))
        m_total = m_pictures;
    m_knownTotal = m_total;
    m_done = true;
    Release();
}

void CClipScan::Rest()
{
    const std::unique_lock<CTimedLock> lock(m_lock, kRestWait);
    if (!lock.owns_lock())
        return;
    if (m_done || !m_started)
        return;
    Release();
    m_started = false;
}

bool CClipScan::TakeTurn(std::unique_lock<CTimedLock>& lock, const std::function<bool()>& stop)
{
    while (!lock.try_lock_for(kTurnWait)) {
        if (stop && stop())
            return false;
    }
    return true;
}

bool CClipScan::Cover(int64_t picture, const std::function<bool()>& stop)
{
    if (m_knownCovered > picture)
        return true;
    std::unique_lock<CTimedLock> lock(m_lock, std::defer_lock);
    if (!TakeTurn(lock, stop))
        return false;
    for (;;) {
        if (!m_done && m_covered <= picture && !m_started && !Start()) {
            m_done = true;
            m_total = std::max<int64_t>(m_total, 0);
            m_knownTotal = m_total;
            Release();
        }
        for (int step = 0;
             step < (m_count || m_intraCount ? kCountsPerTurn : kStepsPerTurn) && !m_done && m_covered <= picture;
             ++step) {
            if (!Step())
                Finish();
        }
        if (m_done || m_covered > picture)
            return m_covered > picture || (m_totalExact && m_total > picture);
        if (stop && stop())
            return false;
        // The others' turn (a seek of another player, a look-up of a key),
        // when one waits: a thread that gives its processor away for
        // nothing may wait long to get it back on a busy machine.
        if (m_lock.Waited()) {
            lock.unlock();
            std::this_thread::yield();
            if (!TakeTurn(lock, stop))
                return false;
        }
    }
}

bool CClipScan::GuessPacket(int64_t picture, SPacketMark& mark)
{
    // Answered without the lock for every other clip, and once counted.
    if (!IntraCounted(m_codec) || m_knownCovered > picture)
        return false;
    // Never waited for: a guess only spares time.
    const std::unique_lock<CTimedLock> lock(m_lock, std::try_to_lock);
    if (!lock.owns_lock())
        return false;
    // Between turns the next chunk holds picture m_covered, unless it is
    // one of the doubts (its pictures none or several), which the scan
    // tells as it comes to it.
    if (!m_started || m_done || !m_intraCount || m_holding || !m_chunks || !m_chunks->Following()
        || m_pictures != m_covered || picture < m_covered)
        return false;
    return m_chunks->Ahead(picture - m_covered, mark);
}

int64_t CClipScan::Total(const std::function<bool()>& stop)
{
    {
        std::unique_lock<CTimedLock> lock(m_lock, std::defer_lock);
        if (!TakeTurn(lock, stop))
            return -1;
        if (m_totalExact)
            return m_total;
    }
    Cover(INT64_MAX - 1, stop);
    std::unique_lock<CTimedLock> lock(m_lock, std::defer_lock);
    if (!TakeTurn(lock, stop))
        return -1;
    if (!m_done && !m_totalExact)
        return -1; // stopped
    return std::max<int64_t>(m_total, 0);
}

int64_t CClipScan::KnownTotal()
{
    return m_knownTotal;
}

bool CClipScan::TurnsAreShort()
{
    const std::unique_lock<CTimedLock> lock(m_lock, std::try_to_lock);
    return lock.owns_lock() && m_started && !m_done && (m_count || m_intraCount);
}

int CClipScan::ReadThousandths() const
{
    if (m_knownTotal >= 0)
        return 1000;
    const int64_t size = m_fileBytes;
    const int64_t read = std::clamp<int64_t>(m_readBytes, 0, size);
    return size > 0 ? static_cast<int>(read * 1000 / size) : 0;
}

bool CClipScan::KeyFor(int64_t picture, int64_t below, SKeyPicture& key)
{
    std::lock_guard<CTimedLock> lock(m_lock);
    return m_index.KeyFor(picture, below, key);
}

void CClipScan::LearnTotal(int64_t pictures)
{
    std::lock_guard<CTimedLock> lock(m_lock);
    if (!m_totalExact) {
        m_total = pictures;
        m_knownTotal = pictures;
        m_totalExact = true;
    }
}
