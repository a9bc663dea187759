// Inter-coded clips, whose pictures are decoded forward from an earlier key
// frame (H.264, HEVC, MPEG-1, MPEG-2, MPEG-4 part 2 and MS-MPEG-4, most with
// B-frames, a key frame every 12 or 16 pictures, open groups and a clip
// refreshed bit by bit), clean and each with one fault, small and of 720p
// and 1080p: stepping shows, in order, every picture that Debian's ffmpeg decodes
// from the same file and nothing more; the length is their number; a seek to
// any picture shows that picture, and the two steps after it the two after
// it; a seek to any picture shows what stepping shows there. The clips and
// the middle pixel of each picture ffmpeg decodes from them are made by
// clips/make-clips.py and built into this program (reelcore_coded_test.rc).
#include "ClipPictureCount.h"
#include "Reelcore.h"
#include "TestSupport.h"
#include "time_factor.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <atomic>
#include <iterator>
#include <memory>
#include <set>
#include <cstdio>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace clipgen;

namespace {

constexpr int kPictures = 36; // of every clip as encoded
constexpr int kWidth = 64;
constexpr int kHeight = 48;
// Steps taken past the reported length, to see whether pictures still come.
constexpr int kStepsPast = 4;
// Never drawn by a clip: the canvas is filled with it before each step.
constexpr Rgb kBlank { 255, 0, 255 };
constexpr int kNothingDrawn = -2;
constexpr int kSeeksUntilDrawn = 100;
// A point of the background, away from the middle block.
constexpr int kCorner = 4;

struct SCodedClip {
    const char* name;
    const wchar_t* resource;
    const wchar_t* file;
    bool clean;
    const char* source; // in clips/
};

const SCodedClip kClips[] = {
    { "h264_bframes_mp4", L"H264_BFRAMES_MP4", L"clip.mp4", true, "h264-bframes.mp4" },
    { "h264_bframes_mkv", L"H264_BFRAMES_MKV", L"clip.mkv", true, "h264-bframes.mkv" },
    { "h264_bframes_ts", L"H264_BFRAMES_TS", L"clip.ts", true, "h264-bframes.ts" },
    { "mpeg2_bframes_ts", L"MPEG2_BFRAMES_TS", L"clip.ts", true, "mpeg2-bframes.ts" },
    { "mpeg2_mpg", L"MPEG2_MPG", L"clip.mpg", true, "mpeg2.mpg" },
    // MPEG-2 in closed groups only; copies of the clip in open groups with
    // packet 16 (a P picture) given coding type 0, which the decoder refuses
    // and guesses at, and with it left out.
    { "mpeg2_closed_gop_ts", L"MPEG2_CLOSED_GOP_TS", L"clip.ts", true, "mpeg2-closed-gop.ts" },
    { "mpeg2_closed_gop_mpg", L"MPEG2_CLOSED_GOP_MPG", L"clip.mpg", true, "mpeg2-closed-gop.mpg" },
    { "mpeg2_coding_type_damaged_ts", L"MPEG2_CODING_TYPE_DAMAGED_TS", L"clip.ts", false,
        "mpeg2-coding-type-damaged.ts" },
    { "mpeg2_coding_type_damaged_mpg", L"MPEG2_CODING_TYPE_DAMAGED_MPG", L"clip.mpg", false,
        "mpeg2-coding-type-damaged.mpg" },
    { "mpeg2_dropped_ts", L"MPEG2_DROPPED_TS", L"clip.ts", false, "mpeg2-dropped.ts" },
    { "mpeg2_dropped_mpg", L"MPEG2_DROPPED_MPG", L"clip.mpg", false, "mpeg2-dropped.mpg" },
    // The same picture's first slice given the start code of a row below
    // the picture (the decoder refuses the picture).
    { "mpeg2_slice_below_ts", L"MPEG2_SLICE_BELOW_TS", L"clip.ts", false, "mpeg2-slice-below.ts" },
    { "mpeg2_slice_below_mpg", L"MPEG2_SLICE_BELOW_MPG", L"clip.mpg", false, "mpeg2-slice-below.mpg" },
    // The closed-group clip cut 250 bytes into its last key's packet: that
    // I picture is cut short, concealed from the picture before.
    { "mpeg2_cut_ts", L"MPEG2_CUT_TS", L"clip.ts", false, "mpeg2-cut.ts" },
    { "mpeg4_avi", L"MPEG4_AVI", L"clip.avi", true, "mpeg4.avi" },
    { "mpeg4_mkv", L"MPEG4_MKV", L"clip.mkv", true, "mpeg4.mkv" },
    { "mpeg4_mp4", L"MPEG4_MP4", L"clip.mp4", true, "mpeg4.mp4" },
    // Copies of the MPEG-4 part 2 clips (AVI, elementary stream) with the
    // B picture after the second group's first P picture given that P
    // picture's time (the decoder drops it).
    { "mpeg4_b_late_avi", L"MPEG4_B_LATE_AVI", L"clip.avi", false, "mpeg4-b-late.avi" },
    { "mpeg4_b_late_m4v", L"MPEG4_B_LATE_M4V", L"clip.m4v", false, "mpeg4-b-late.m4v" },
    // Interlaced (field-coded) with B pictures: a run from a later key counts
    // the field times in other steps unless it leaves out the B pictures
    // right after the key, which a fresh decoder drops.
    { "mpeg4_interlaced_avi", L"MPEG4_INTERLACED_AVI", L"clip.avi", true, "mpeg4-interlaced.avi" },
    { "mpeg4_interlaced_mkv", L"MPEG4_INTERLACED_MKV", L"clip.mkv", true, "mpeg4-interlaced.mkv" },
    { "mpeg4_interlaced_mp4", L"MPEG4_INTERLACED_MP4", L"clip.mp4", true, "mpeg4-interlaced.mp4" },
    { "mpeg4_interlaced_m4v", L"MPEG4_INTERLACED_M4V", L"clip.m4v", true, "mpeg4-interlaced.m4v" },
    // Picture headers the decoder refuses: the second group's first P
    // picture with a forward motion vector range of 0; the interlaced clip's
    // B picture after it with a quantiser of 0; that P picture cut to three
    // bytes of its header, fewer bits than half its macroblocks.
    { "mpeg4_forward_range_damaged_avi", L"MPEG4_FORWARD_RANGE_DAMAGED_AVI", L"clip.avi", false,
        "mpeg4-forward-range-damaged.avi" },
    { "mpeg4_interlaced_quantiser_damaged_mkv", L"MPEG4_INTERLACED_QUANTISER_DAMAGED_MKV", L"clip.mkv", false,
        "mpeg4-interlaced-quantiser-damaged.mkv" },
    { "mpeg4_cut_short_m4v", L"MPEG4_CUT_SHORT_M4V", L"clip.m4v", false, "mpeg4-cut-short.m4v" },
    // The layer header in the configuration says no delay over B pictures:
    // each picture comes as decoded, the B pictures after the second and
    // third I pictures (decoded from the pictures before them) too.
    { "mpeg4_undelayed_mkv", L"MPEG4_UNDELAYED_MKV", L"clip.mkv", false, "mpeg4-undelayed.mkv" },
    // Block 14 (in the file's order) stored twice, same bytes and time code.
    { "h264_block_twice_mkv", L"H264_BLOCK_TWICE_MKV", L"clip.mkv", false, "h264-block-twice.mkv" },
    // Packet 13 (a P-frame) shown two pictures later than encoded.
    { "h264_retimed_mkv", L"H264_RETIMED_MKV", L"clip.mkv", false, "h264-retimed.mkv" },
    { "h264_retimed_mp4", L"H264_RETIMED_MP4", L"clip.mp4", false, "h264-retimed.mp4" },
    // Packet 15 missing; the packets after it keep their times.
    { "h264_dropped_mp4", L"H264_DROPPED_MP4", L"clip.mp4", false, "h264-dropped.mp4" },
    // The first 17 packets overwritten with noise.
    { "h264_first_17_damaged_mkv", L"H264_FIRST_17_DAMAGED_MKV", L"clip.mkv", false, "h264-first-17-damaged.mkv" },
    // The first block 5 s past its cluster's time: past the clip's end.
    { "h264_first_past_end_mkv", L"H264_FIRST_PAST_END_MKV", L"clip.mkv", false, "h264-first-past-end.mkv" },
    { "h264_bframes_avi", L"H264_BFRAMES_AVI", L"clip.avi", true, "h264-bframes.avi" },
    // Annex-B elementary streams.
    { "h264_annexb", L"H264_ANNEXB", L"clip.h264", true, "h264-annexb.h264" },
    { "hevc_annexb", L"HEVC_ANNEXB", L"clip.hevc", true, "hevc-annexb.hevc" },
    // HEVC in each container: closed groups of 12, and open groups of 12
    // whose CRA pictures have leading pictures a decode from them skips.
    { "hevc_bframes_mp4", L"HEVC_BFRAMES_MP4", L"clip.mp4", true, "hevc-bframes.mp4" },
    { "hevc_bframes_mkv", L"HEVC_BFRAMES_MKV", L"clip.mkv", true, "hevc-bframes.mkv" },
    { "hevc_bframes_ts", L"HEVC_BFRAMES_TS", L"clip.ts", true, "hevc-bframes.ts" },
    { "hevc_open_gop_mp4", L"HEVC_OPEN_GOP_MP4", L"clip.mp4", true, "hevc-open-gop.mp4" },
    { "hevc_open_gop_mkv", L"HEVC_OPEN_GOP_MKV", L"clip.mkv", true, "hevc-open-gop.mkv" },
    { "hevc_open_gop_ts", L"HEVC_OPEN_GOP_TS", L"clip.ts", true, "hevc-open-gop.ts" },
    // The second group's first P-frame overwritten with noise from its slice
    // header's second byte on (the decoder refuses it), in Matroska and
    // copied into MPEG-TS; packet 15 missing from the MP4; 300 pictures in
    // open groups of 50, the first P-frame from packet 110 on left out.
    { "hevc_slice_header_damaged_mkv", L"HEVC_SLICE_HEADER_DAMAGED_MKV", L"clip.mkv", false,
        "hevc-slice-header-damaged.mkv" },
    { "hevc_slice_header_damaged_ts", L"HEVC_SLICE_HEADER_DAMAGED_TS", L"clip.ts", false,
        "hevc-slice-header-damaged.ts" },
    { "hevc_dropped_mp4", L"HEVC_DROPPED_MP4", L"clip.mp4", false, "hevc-dropped.mp4" },
    { "hevc_gop50_open_dropped_mkv", L"HEVC_GOP50_OPEN_DROPPED_MKV", L"clip.mkv", false,
        "hevc-gop50-open-dropped.mkv" },
    // Open groups of 16 pictures, the last one of 4.
    { "h264_open_gop_mkv", L"H264_OPEN_GOP_MKV", L"clip.mkv", true, "h264-open-gop.mkv" },
    { "mpeg1_m1v", L"MPEG1_M1V", L"clip.m1v", true, "mpeg1.m1v" },
    // MPEG-1 in a program stream, and a copy of it in open groups with
    // packet 16 (a P picture) given coding type 0 (the decoder refuses it).
    { "mpeg1_mpg", L"MPEG1_MPG", L"clip.mpg", true, "mpeg1.mpg" },
    { "mpeg1_coding_type_damaged_mpg", L"MPEG1_CODING_TYPE_DAMAGED_MPG", L"clip.mpg", false,
        "mpeg1-coding-type-damaged.mpg" },
    { "msmpeg4_avi", L"MSMPEG4_AVI", L"clip.avi", true, "msmpeg4.avi" },
    // The AVI's index cut off, as an interrupted recording leaves it.
    { "msmpeg4_no_index_avi", L"MSMPEG4_NO_INDEX_AVI", L"clip.avi", true, "msmpeg4-no-index.avi" },
    // Block 15 (a B-frame) stamped 20 s ahead.
    { "h264_far_ahead_mkv", L"H264_FAR_AHEAD_MKV", L"clip.mkv", false, "h264-far-ahead.mkv" },
    // Blocks 14 and 15 (the B-frames of the second group) given each
    // other's time: every time once, but the decoder's order is not the
    // times' order.
    { "h264_swapped_stamps_mkv", L"H264_SWAPPED_STAMPS_MKV", L"clip.mkv", false, "h264-swapped-stamps.mkv" },
    // Blocks 16 and 19 (P-frames) overwritten from their slice header's
    // fourth byte on: sound lengths and first numbers, refused by the
    // decoder.
    { "h264_slice_headers_damaged_mkv", L"H264_SLICE_HEADERS_DAMAGED_MKV", L"clip.mkv", false,
        "h264-slice-headers-damaged.mkv" },
    // An edit list that starts at picture 5, in the middle of the first group.
    { "h264_edit_list_mp4", L"H264_EDIT_LIST_MP4", L"clip.mp4", false, "h264-edit-list.mp4" },
    // Refreshed bit by bit, 320 x 240: one IDR picture, then a refresh
    // started every 12 pictures, right again from its recovery point on.
    { "h264_intra_refresh_mkv", L"H264_INTRA_REFRESH_MKV", L"clip.mkv", true, "h264-intra-refresh.mkv" },
    // The same without B-frames, 120 pictures: a refresh decoded from its
    // start still differs for a while past the recovery point it names.
    { "h264_intra_refresh_b0_mkv", L"H264_INTRA_REFRESH_B0_MKV", L"clip.mkv", true, "h264-intra-refresh-b0.mkv" },
    // Headers that read whole but whose pictures the decoder drops: block
    // 7's order count moved (a flipped bit), block 19's reference list
    // changes past the list (a flipped bit), block 16 asking for 17
    // references.
    { "h264_order_count_damaged_mkv", L"H264_ORDER_COUNT_DAMAGED_MKV", L"clip.mkv", false,
        "h264-order-count-damaged.mkv" },
    { "h264_list_changes_damaged_mkv", L"H264_LIST_CHANGES_DAMAGED_MKV", L"clip.mkv", false,
        "h264-list-changes-damaged.mkv" },
    { "h264_references_past_16_mkv", L"H264_REFERENCES_PAST_16_MKV", L"clip.mkv", false,
        "h264-references-past-16.mkv" },
    // Large pictures, damaged past the first seconds' pictures: 1280 x 720,
    // 64 pictures, packets 44 and 53 overwritten with noise; 1920 x 1080, 48
    // pictures, the packet after the key of picture 36 stamped before that
    // key and packet 41 overwritten. Run as a test of their own, in the
    // tests against ffmpeg's pictures only (CMakeLists.txt): they are slow
    // to decode.
    { "h264_720p_damaged_mkv", L"H264_720P_DAMAGED_MKV", L"clip.mkv", false, "h264-720p-damaged.mkv" },
    { "h264_1080p_damaged_mkv", L"H264_1080P_DAMAGED_MKV", L"clip.mkv", false, "h264-1080p-damaged.mkv" },
    // 300 pictures, a key every 50, damaged once past picture 150: a P-frame's
    // slice header the decoder refuses, in each container as the same
    // packets; and open groups with a P-frame's packet dropped past
    // picture 110.
    { "h264_gop50_slice_header_damaged_mkv", L"H264_GOP50_SLICE_HEADER_DAMAGED_MKV", L"clip.mkv", false,
        "h264-gop50-slice-header-damaged.mkv" },
    { "h264_gop50_slice_header_damaged_ts", L"H264_GOP50_SLICE_HEADER_DAMAGED_TS", L"clip.ts", false,
        "h264-gop50-slice-header-damaged.ts" },
    { "h264_gop50_slice_header_damaged_mp4", L"H264_GOP50_SLICE_HEADER_DAMAGED_MP4", L"clip.mp4", false,
        "h264-gop50-slice-header-damaged.mp4" },
    { "h264_gop50_open_dropped_mkv", L"H264_GOP50_OPEN_DROPPED_MKV", L"clip.mkv", false,
        "h264-gop50-open-dropped.mkv" },
    // Open groups, and a clip refreshed bit by bit, each with a P-frame's
    // slice header refused past picture 150, in MPEG-TS with the parameter
    // sets only before the first picture: a decode from a later key needs
    // the sets read before it. Closed groups with three B-frames in MP4,
    // five packets left out past picture 60.
    { "h264_gop50_open_slice_header_damaged_ts", L"H264_GOP50_OPEN_SLICE_HEADER_DAMAGED_TS", L"clip.ts", false,
        "h264-gop50-open-slice-header-damaged.ts" },
    { "h264_gop50_refresh_slice_header_damaged_ts", L"H264_GOP50_REFRESH_SLICE_HEADER_DAMAGED_TS", L"clip.ts", false,
        "h264-gop50-refresh-slice-header-damaged.ts" },
    { "h264_gop50_b3_dropped_mp4", L"H264_GOP50_B3_DROPPED_MP4", L"clip.mp4", false, "h264-gop50-b3-dropped.mp4" },
    // VP9, 96 pictures, a key every 24, hidden alternate reference frames in
    // superframes; one inter frame's header overwritten with noise (the
    // decoder refuses it); a superframe's packet left out.
    { "vp9_altref_webm", L"VP9_ALTREF_WEBM", L"clip.webm", true, "vp9-altref.webm" },
    { "vp9_header_damaged_webm", L"VP9_HEADER_DAMAGED_WEBM", L"clip.webm", false, "vp9-header-damaged.webm" },
    { "vp9_hidden_dropped_webm", L"VP9_HIDDEN_DROPPED_WEBM", L"clip.webm", false, "vp9-hidden-dropped.webm" },
    // VP9 of 320 x 240, an inter frame's packet stored twice, and left out:
    // the decoder refuses the second copy and some frames after it, or
    // frames after the one left out.
    { "vp9_block_twice_webm", L"VP9_BLOCK_TWICE_WEBM", L"clip.webm", false, "vp9-block-twice.webm" },
    { "vp9_block_dropped_webm", L"VP9_BLOCK_DROPPED_WEBM", L"clip.webm", false, "vp9-block-dropped.webm" },
    // VP8, 96 pictures, a key every 12, hidden alternate reference frames
    // in packets of their own; one inter frame's first partition made
    // larger than its packet (the decoder refuses it); that frame left out.
    { "vp8_altref_webm", L"VP8_ALTREF_WEBM", L"clip.webm", true, "vp8-altref.webm" },
    { "vp8_header_damaged_webm", L"VP8_HEADER_DAMAGED_WEBM", L"clip.webm", false, "vp8-header-damaged.webm" },
    { "vp8_dropped_webm", L"VP8_DROPPED_WEBM", L"clip.webm", false, "vp8-dropped.webm" },
    // One clean clip of each further kind the library's FFmpeg decodes.
    { "vp8_webm", L"VP8_WEBM", L"clip.webm", true, "vp8.webm" },
    { "vp9_mkv", L"VP9_MKV", L"clip.mkv", true, "vp9.mkv" },
    { "wmv1_asf", L"WMV1_ASF", L"clip.asf", true, "wmv1.asf" },
    { "wmv2_wmv", L"WMV2_WMV", L"clip.wmv", true, "wmv2.wmv" },
    { "flv1_flv", L"FLV1_FLV", L"clip.flv", true, "flv1.flv" },
    { "msmpeg4v2_avi", L"MSMPEG4V2_AVI", L"clip.avi", true, "msmpeg4v2.avi" },
    // H.263 of the smallest size it has, 128 x 96.
    { "h263_avi", L"H263_AVI", L"clip.avi", true, "h263.avi" },
    // XviD in AVI with two B-frames: each P picture's packet holds the B
    // picture after it too, which the decoder keeps for the next packet
    // where the P picture's data decodes without an error (found by
    // decoding). Not damaged, but the encoder leaves the last picture out:
    // 35.
    { "xvid_packed_avi", L"XVID_PACKED_AVI", L"clip.avi", false, "xvid-packed.avi" },
    // Picture headers the decoders refuse or skip, of the kinds whose
    // decoder gives each picture as it decodes its packet: H.263's identity
    // bit set in a P and an I picture; FLV's format 2 in a P picture, and
    // the P pictures right after the first and the third I picture made
    // disposable (the first skipped for want of a picture before it, the
    // other decoded, though a decoder started at its key skips it);
    // MS-MPEG-4's quantiser 0 in a P picture and an I picture's slice code
    // below one slice, version 2's coding type B, WMV 7's quantiser 0; WMV
    // 8's P picture whose map skips every macroblock, and an I picture's
    // quantiser 0.
    { "h263_headers_damaged_avi", L"H263_HEADERS_DAMAGED_AVI", L"clip.avi", false, "h263-headers-damaged.avi" },
    { "flv1_headers_damaged_flv", L"FLV1_HEADERS_DAMAGED_FLV", L"clip.flv", false, "flv1-headers-damaged.flv" },
    { "msmpeg4_headers_damaged_avi", L"MSMPEG4_HEADERS_DAMAGED_AVI", L"clip.avi", false,
        "msmpeg4-headers-damaged.avi" },
    { "msmpeg4v2_coding_type_damaged_avi", L"MSMPEG4V2_CODING_TYPE_DAMAGED_AVI", L"clip.avi", false,
        "msmpeg4v2-coding-type-damaged.avi" },
    { "wmv1_quantiser_damaged_asf", L"WMV1_QUANTISER_DAMAGED_ASF", L"clip.asf", false, "wmv1-quantiser-damaged.asf" },
    { "wmv2_skipped_and_damaged_wmv", L"WMV2_SKIPPED_AND_DAMAGED_WMV", L"clip.wmv", false,
        "wmv2-skipped-and-damaged.wmv" },
    // XviD's packed B pictures: the second group's first P picture with a B
    // picture packed behind it refused (a forward range of 0: the B picture
    // is lost with it), and the third group's first packed B picture refused
    // (a quantiser of 0: when its turn comes the decoder keeps nothing of
    // the packet then, and the lone B picture in it is lost too).
    { "xvid_packed_damaged_avi", L"XVID_PACKED_DAMAGED_AVI", L"clip.avi", false, "xvid-packed-damaged.avi" },
    { "mjpeg_avi", L"MJPEG_AVI", L"clip.avi", true, "mjpeg.avi" },
    // A marker a tenth into picture 14's scan that ends it there: the
    // decoder gives the picture from the scan cut short, and leaves its
    // floating point registers in use (a step drew nothing after it).
    { "mjpeg_scan_cut_short_avi", L"MJPEG_SCAN_CUT_SHORT_AVI", L"clip.avi", false, "mjpeg-scan-cut-short.avi" },
    { "png_mkv", L"PNG_MKV", L"clip.mkv", true, "png.mkv" },
    { "rawvideo_avi", L"RAWVIDEO_AVI", L"clip.avi", true, "rawvideo.avi" },
    // Grey raw pictures in MOV, kept as paletted pictures whose palette
    // comes beside the first packet only (a seek's decode from a later
    // packet drew them without it). Grey: told apart by ffmpeg's pictures,
    // not by the pictures' colours.
    { "rawvideo_gray_mov", L"RAWVIDEO_GRAY_MOV", L"clip.mov", false, "rawvideo-gray.mov" },
    // The kinds counted packet by packet, clean and damaged: MJPEG with a
    // byte after each picture in its chunk, and in MOV with a frame
    // header's marker inside picture 14's scan; a raw picture's chunk cut
    // to half (picture 14); GIF pictures after the first drawn over it in
    // part, and with pictures 14 and 20 refused (one off the screen, one of
    // an LZW code size the decoder does not take).
    { "mjpeg_padded_avi", L"MJPEG_PADDED_AVI", L"clip.avi", true, "mjpeg-padded.avi" },
    { "mjpeg_mov", L"MJPEG_MOV", L"clip.mov", true, "mjpeg.mov" },
    { "mjpeg_frame_in_scan_mov", L"MJPEG_FRAME_IN_SCAN_MOV", L"clip.mov", false, "mjpeg-frame-in-scan.mov" },
    { "rawvideo_cut_short_avi", L"RAWVIDEO_CUT_SHORT_AVI", L"clip.avi", false, "rawvideo-cut-short.avi" },
    // (Its pictures' colours, of 3, 3 and 2 bits, are not the colours they
    // were made of: told apart by ffmpeg's pictures only.)
    { "gif", L"GIF", L"clip.gif", false, "gif.gif" },
    { "gif_pictures_damaged", L"GIF_PICTURES_DAMAGED", L"clip.gif", false, "gif-pictures-damaged.gif" },
    { "mpeg4_m4v", L"MPEG4_M4V", L"clip.m4v", true, "mpeg4.m4v" },
};

// The video decoders of the library's FFmpeg that no clip above is of: no
// packaged encoder makes them (WMV3 and VC-1, VP6 and its Flash kind,
// MS-MPEG-4 version 1), or no container the library opens carries them
// (BMP: ffmpeg's BMP pictures in an AVI are stored, and read back, as raw
// pictures).
const char* const kKindsWithoutAClip[] = { "wmv3", "vc1", "vp6", "vp6f", "msmpeg4v1", "bmp" };

// The wait of the waiting calls for a picture: far longer than any picture
// of these clips takes, even emulated beside busy processes.
constexpr int kWaitMs = 60000;

// Names a clip in failure messages.
void PrintTo(const SCodedClip& clip, std::ostream* out)
{
    *out << clip.name;
}

// A middle pixel in failure messages: the picture it is, else its colour.
std::string Described(Rgb c)
{
    const int index = FrameIndexOf(c);
    if (index >= 0)
        return std::to_string(index);
    // Appended piece by piece: GCC 12 warns falsely of an overlap in a
    // literal + string in the release build.
    std::string text = "(";
    text += std::to_string(c.r);
    text += ',';
    text += std::to_string(c.g);
    text += ',';
    text += std::to_string(c.b);
    text += ')';
    return text;
}

class CodedClipTest : public testing::TestWithParam<SCodedClip> {
protected:
    void SetUp() override
    {
        const std::vector<uint8_t> bytes = ResourceBytes(GetParam().resource);
        ASSERT_FALSE(bytes.empty()) << GetParam().name;
        m_path = m_folder.File(GetParam().file);
        ASSERT_TRUE(WriteFileBytes(m_path, bytes));
        m_handle = FFmpegFileOpen(m_path.c_str(), m_canvas.DC(), 0, 0, kWidth, kHeight, 0, 0, 0, 0);
        ASSERT_GT(m_handle, 0) << GetParam().name;
    }

    void TearDown() override
    {
        if (m_handle > 0)
            FFmpegFileClose(m_handle);
    }

    // The picture now in the middle of the canvas: its index, -1 for one
    // drawn that is no picture of the clip, kNothingDrawn.
    int Shown() const
    {
        const Rgb middle = m_canvas.At(kWidth / 2, kHeight / 2);
        if (middle.r == kBlank.r && middle.g == kBlank.g && middle.b == kBlank.b)
            return kNothingDrawn;
        return FrameIndexOf(middle);
    }

    int Forward()
    {
        m_canvas.Fill(kBlank);
        FFmpegFileForward(m_handle);
        return Shown();
    }

    // Seeks to `picture` until the picture of index `wanted` (or another
    // than the one before) is drawn: what it shows.
    int SeekTo(int picture, int wanted)
    {
        SeekUntilDrawn(picture, [wanted](const Rgb& shown) { return FrameIndexOf(shown) == wanted; });
        return Shown();
    }

    // A seek whose scan of the clip runs long returns before its picture is
    // decoded, drawing the picture drawn before it again, and a caller seeks
    // again, as the frame engine does: until the canvas shows another
    // picture than that one, or the one `wanted` takes for the target's
    // (which may be that same picture), at most kSeeksUntilDrawn times.
    template <class Wanted> void SeekUntilDrawn(int picture, Wanted wanted)
    {
        const Rgb before = m_canvas.At(kWidth / 2, kHeight / 2);
        for (int seek = 0; seek < kSeeksUntilDrawn; ++seek) {
            m_canvas.Fill(kBlank);
            FFmpegFileSeekTo(m_handle, picture, TRUE);
            const Rgb shown = m_canvas.At(kWidth / 2, kHeight / 2);
            if (Shown() != kNothingDrawn && (!Near(shown, before) || wanted(shown)))
                return;
        }
    }

    // The same, `wanted` the picture ffmpeg decodes there.
    void SeekUntilDrawn(int picture, const std::vector<Rgb>& expected)
    {
        const size_t k = size_t(picture - 1);
        SeekUntilDrawn(
            picture, [&expected, k](const Rgb& shown) { return k < expected.size() && Near(shown, expected[k]); });
    }

    // Whether the canvas shows ffmpeg's picture `k` (0-based); else what it
    // shows is added to `shown`.
    bool ShowsPicture(const std::vector<Rgb>& expected, size_t k, std::string& shown) const
    {
        const Rgb middle = m_canvas.At(kWidth / 2, kHeight / 2);
        const bool blank = middle.r == kBlank.r && middle.g == kBlank.g && middle.b == kBlank.b;
        if (k < expected.size() && !blank && Near(middle, expected[k]))
            return true;
        shown += ' ';
        shown += blank ? std::string("nothing") : Described(middle);
        shown += " for ";
        shown += k < expected.size() ? Described(expected[k]) : std::string("nothing");
        return false;
    }

    // What each of `steps` steps from the start shows.
    std::vector<int> Step(int steps)
    {
        std::vector<int> shown;
        for (int step = 0; step < steps; ++step)
            shown.push_back(Forward());
        return shown;
    }

    static std::string Listed(const std::vector<int>& pictures)
    {
        std::string text;
        for (const int picture : pictures) {
            if (!text.empty())
                text += ' ';
            text += std::to_string(picture);
        }
        return text;
    }

    CTempFolder m_folder;
    CCanvas m_canvas { kWidth, kHeight };
    std::wstring m_path;
    int m_handle = 0;
};

TEST_P(CodedClipTest, CleanClipStepsThroughEveryPictureInOrder)
{
    if (!GetParam().clean)
        GTEST_SKIP() << "damaged";
    std::vector<int> inOrder;
    for (int i = 0; i < kPictures; ++i)
        inOrder.push_back(i);
    EXPECT_EQ(Listed(Step(kPictures)), Listed(inOrder));
}

// Stepping on past the reported length: the last step that draws is the
// last step counted.
TEST_P(CodedClipTest, LengthIsThePicturesSteppingPlays)
{
    const int length = FFmpegFileGetFrames(m_handle);
    const std::vector<int> stepped = Step(std::max(length, kPictures) + kStepsPast);
    int played = 0;
    for (size_t step = 0; step < stepped.size(); ++step) {
        if (stepped[step] != kNothingDrawn)
            played = int(step) + 1;
    }
    EXPECT_EQ(length, played) << "stepping shows " << Listed(stepped);
}

// After a seek to picture k (drawn at once, not counted) the canvas shows
// what step k showed, and the two steps after it show steps k + 1 and k + 2.
TEST_P(CodedClipTest, SeekShowsWhatSteppingShowsAndSoDoTheTwoStepsAfterIt)
{
    const int length = FFmpegFileGetFrames(m_handle);
    ASSERT_GT(length, 0);
    const std::vector<int> stepped = Step(length);
    std::vector<std::string> differences;
    for (int to = 1; to <= length; ++to) {
        std::vector<int> shown { SeekTo(to, stepped[size_t(to - 1)]) };
        const int counted = FFmpegFileGetFrame(m_handle);
        std::vector<int> wanted { stepped[size_t(to - 1)] };
        for (int step = to + 1; step <= to + 2 && step <= length; ++step) {
            shown.push_back(Forward());
            wanted.push_back(stepped[size_t(step - 1)]);
        }
        if (shown != wanted || counted != to - 1) {
            differences.push_back("seek to " + std::to_string(to) + " shows " + Listed(shown) + ", stepping "
                + Listed(wanted) + ", counted " + std::to_string(counted));
        }
    }
    std::string report;
    for (size_t i = 0; i < differences.size() && i < 8; ++i)
        report += "\n  " + differences[i];
    EXPECT_TRUE(differences.empty()) << differences.size() << " of " << length << " seeks differ; stepping shows "
                                     << Listed(stepped) << report;
}

// A seek shows the whole picture stepping shows there, not only its middle:
// a picture decoded from a packet that only claims to be a key (an AVI
// without its index calls every packet a key) keeps its middle block but not
// the background around it, and one decoded from the start of a refresh
// before its recovery point is wrong where the refresh has not come yet.
// Looked at near each of the four corners.
TEST_P(CodedClipTest, ASeekShowsTheWholePictureSteppingShows)
{
    const int length = FFmpegFileGetFrames(m_handle);
    ASSERT_GT(length, 0);
    const POINT corners[] = { { kCorner, kCorner }, { kWidth - 1 - kCorner, kCorner },
        { kCorner, kHeight - 1 - kCorner }, { kWidth - 1 - kCorner, kHeight - 1 - kCorner } };
    auto cornersShown = [&] {
        std::vector<Rgb> shown;
        for (const POINT& corner : corners)
            shown.push_back(m_canvas.At(corner.x, corner.y));
        return shown;
    };
    std::vector<std::vector<Rgb>> stepCorners;
    std::vector<int> stepped;
    for (int step = 0; step < length; ++step) {
        stepped.push_back(Forward());
        stepCorners.push_back(cornersShown());
    }
    std::string differences;
    for (int to = length; to >= 1; --to) {
        const int wanted = stepped[size_t(to - 1)];
        if (wanted == kNothingDrawn)
            continue;
        SeekTo(to, wanted);
        const std::vector<Rgb> shown = cornersShown();
        for (size_t i = 0; i < shown.size(); ++i) {
            const Rgb& wanted = stepCorners[size_t(to - 1)][i];
            if (!Near(shown[i], wanted))
                differences += "\n  seek to " + std::to_string(to) + ", corner " + std::to_string(i) + ": ("
                    + std::to_string(shown[i].r) + "," + std::to_string(shown[i].g) + "," + std::to_string(shown[i].b)
                    + ") for (" + std::to_string(wanted.r) + "," + std::to_string(wanted.g) + ","
                    + std::to_string(wanted.b) + ")";
        }
    }
    EXPECT_TRUE(differences.empty()) << "corners that differ from stepping's:" << differences;
}

// Step k shows the k-th picture ffmpeg decodes, and after the last one
// nothing more is drawn; the length is their number.
TEST_P(CodedClipTest, StepsThroughThePicturesFfmpegDecodesInItsOrder)
{
    const std::vector<Rgb> expected = ExpectedPictures(GetParam().source);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(FFmpegFileGetFrames(m_handle), int(expected.size()));
    std::string differences;
    int wrong = 0;
    // Each step waits for its own picture: a verdict on which pictures come,
    // not on how soon.
    for (size_t step = 0; step < expected.size() + kStepsPast; ++step) {
        m_canvas.Fill(kBlank);
        FFmpegFileForwardWait(m_handle, kWaitMs);
        const Rgb middle = m_canvas.At(kWidth / 2, kHeight / 2);
        const bool blank = middle.r == kBlank.r && middle.g == kBlank.g && middle.b == kBlank.b;
        std::string shown;
        if (step < expected.size() ? !ShowsPicture(expected, step, shown) : !blank) {
            ++wrong;
            differences += "\n  step ";
            differences += std::to_string(step + 1);
            differences += ':';
            if (shown.empty()) {
                differences += ' ';
                differences += Described(middle);
            } else {
                differences += shown;
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "steps that differ from ffmpeg's pictures:" << differences;
}

// A seek to picture k (drawn at once, not counted) shows ffmpeg's picture k,
// and the two steps after it its pictures k + 1 and k + 2; the counter is
// k - 1 after the seek.
TEST_P(CodedClipTest, EverySeekShowsThePictureFfmpegDecodesThere)
{
    const std::vector<Rgb> expected = ExpectedPictures(GetParam().source);
    ASSERT_FALSE(expected.empty());
    const int count = int(expected.size());
    std::vector<std::string> differences;
    // Forward through the clip, then back from its end: seeks ahead of and
    // behind the pictures decoded last.
    std::vector<int> targets;
    for (int to = 1; to <= count; ++to)
        targets.push_back(to);
    for (int to = count; to >= 1; to -= 3)
        targets.push_back(to);
    for (const int to : targets) {
        std::string shown;
        SeekUntilDrawn(to, expected);
        bool same = ShowsPicture(expected, size_t(to - 1), shown);
        const int counted = FFmpegFileGetFrame(m_handle);
        for (int step = to + 1; step <= to + 2 && step <= count; ++step) {
            m_canvas.Fill(kBlank);
            FFmpegFileForward(m_handle);
            same = ShowsPicture(expected, size_t(step - 1), shown) && same;
        }
        if (!same || counted != to - 1)
            differences.push_back(
                "seek to " + std::to_string(to) + ":" + shown + ", counted " + std::to_string(counted));
    }
    std::string report;
    for (size_t i = 0; i < differences.size() && i < 8; ++i)
        report += "\n  " + differences[i];
    EXPECT_TRUE(differences.empty()) << differences.size() << " of " << targets.size() << " seeks differ" << report;
}

// A clip closed while half scanned (its file is let go) and opened again
// goes on from where the scan got: every seek past that point shows
// ffmpeg's picture there.
TEST_P(CodedClipTest, SeeksPastWhereAClosedClipsScanGotShowFfmpegsPictures)
{
    const std::vector<Rgb> expected = ExpectedPictures(GetParam().source);
    ASSERT_FALSE(expected.empty());
    const int count = int(expected.size());
    FFmpegFileSeekTo(m_handle, count / 2, TRUE);
    FFmpegFileClose(m_handle);
    m_handle = FFmpegFileOpen(m_path.c_str(), m_canvas.DC(), 0, 0, kWidth, kHeight, 0, 0, 0, 0);
    ASSERT_GT(m_handle, 0);
    std::string differences;
    for (int to = count / 2 + 1; to <= count; to += 2) {
        std::string shown;
        SeekUntilDrawn(to, expected);
        if (!ShowsPicture(expected, size_t(to - 1), shown))
            differences += "\n  seek to " + std::to_string(to) + ":" + shown;
    }
    EXPECT_EQ(FFmpegFileGetFrames(m_handle), count);
    EXPECT_TRUE(differences.empty()) << "seeks that differ from ffmpeg's pictures:" << differences;
}

// Right after the open (the clip not yet scanned), seeks far into the clip,
// then back, then to its end and past it, each followed by the steps after
// it, all with the waiting forward: the seek's frame shows ffmpeg's picture
// there and so do the steps after it; at and past the end the seek shows
// the last picture and the step after it nothing, as stepping there does.
TEST_P(CodedClipTest, FarSeeksRightAfterTheOpenShowFfmpegsPictures)
{
    const std::vector<Rgb> expected = ExpectedPictures(GetParam().source);
    ASSERT_FALSE(expected.empty());
    const int count = int(expected.size());
    const int targets[] = { count * 3 / 4, count - 2, count / 3, count / 2 + 1, 2, count, count + 5 };
    std::string differences;
    for (const int target : targets) {
        const int to = std::clamp(target, 1, count);
        FFmpegFileSeekTo(m_handle, target, FALSE);
        std::string shown;
        for (int step = to; step <= to + 2; ++step) {
            m_canvas.Fill(kBlank);
            FFmpegFileForwardWait(m_handle, kWaitMs);
            if (step <= count)
                ShowsPicture(expected, size_t(step - 1), shown);
            else if (Shown() != kNothingDrawn)
                shown.append(" ").append(Described(m_canvas.At(kWidth / 2, kHeight / 2))).append(" past the end");
        }
        if (!shown.empty())
            differences += "\n  seek to " + std::to_string(target) + ":" + shown;
    }
    EXPECT_EQ(FFmpegFileGetFrames(m_handle), count);
    EXPECT_TRUE(differences.empty()) << "seeks that differ from ffmpeg's pictures:" << differences;
}

// A seek back while the picture of a frame shown at rest is still on its
// way (the caller did not wait for it): the steps after the seek show
// ffmpeg's pictures of the seek's frames, never the picture drawn before.
// The decode on its way there may have started at a refresh's start, whose
// pictures before its recovery point it never gives: a target among them
// wants a decode of its own. Tried with the decoder at its speed and slowed
// down, and the seek a while after the frame was asked for, so that the
// seek finds that decode at different points (which point does not change
// the verdict).
TEST_P(CodedClipTest, ASeekBackWhileAShownFramesPictureComesShowsTheSeeksPictures)
{
    const std::vector<Rgb> expected = ExpectedPictures(GetParam().source);
    ASSERT_FALSE(expected.empty());
    const int count = int(expected.size());
    struct STry {
        const wchar_t* decodeDelayMs;
        DWORD pauseMs;
    };
    const STry tries[] = { { L"0", 0 }, { L"2", 5 } };
    std::string differences;
    for (int i = 0; i < int(std::size(tries)); ++i) {
        const CScopedSetting slow(L"LEDSUITE_REELCORE_DECODE_DELAY_MS", tries[i].decodeDelayMs);
        const int shownAt = std::clamp(count * 3 / 4 + i, 1, count);
        const int to = std::max(1, shownAt - count / 6);
        {
            // The frame asked for as the show editor does at rest: the call
            // returns at once, its picture still to come.
            const CScopedSetting noWait(L"LEDSUITE_REELCORE_PICTURE_WAIT_MS", L"1");
            FFmpegFileShowFrame(m_handle, shownAt, nullptr, 0);
        }
        Sleep(tries[i].pauseMs * LedSuiteTimeFactor());
        FFmpegFileSeekTo(m_handle, to, FALSE);
        std::string shown;
        for (int step = to; step <= to + 1 && step <= count; ++step) {
            m_canvas.Fill(kBlank);
            FFmpegFileForwardWait(m_handle, kWaitMs);
            ShowsPicture(expected, size_t(step - 1), shown);
        }
        if (!shown.empty())
            differences
                += "\n  frame " + std::to_string(shownAt) + " shown, seek to " + std::to_string(to) + ":" + shown;
    }
    EXPECT_TRUE(differences.empty()) << "steps that differ from ffmpeg's pictures:" << differences;
}

// The codec of a clip's first video stream, read by FFmpeg as the library
// reads it; AV_CODEC_ID_NONE when it does not open.
// Opens the clip of `clip` written to a file of `folder` and calls
// `use`(format, stream) with its best video stream; false when it does not
// open.
template <class Use> bool WithClipStream(const SCodedClip& clip, const CTempFolder& folder, Use use)
{
    const std::vector<uint8_t> bytes = ResourceBytes(clip.resource);
    const std::wstring path = folder.File(std::wstring(L"kind-") + clip.file);
    if (bytes.empty() || !WriteFileBytes(path, bytes))
        return false;
    char utf8[MAX_PATH * 3] = {};
    WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, utf8, sizeof utf8, nullptr, nullptr);
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, utf8, nullptr, nullptr) != 0)
        return false;
    bool opened = false;
    if (avformat_find_stream_info(format, nullptr) >= 0) {
        const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (stream >= 0) {
            opened = true;
            use(format, stream);
        }
    }
    avformat_close_input(&format);
    DeleteFileW(path.c_str());
    return opened;
}

AVCodecID CodecOf(const SCodedClip& clip, const CTempFolder& folder)
{
    AVCodecID codec = AV_CODEC_ID_NONE;
    WithClipStream(clip, folder,
        [&codec](AVFormatContext* format, int stream) { codec = format->streams[stream]->codecpar->codec_id; });
    return codec;
}

// What counting a clip's packets (as the library's scan does, without
// decoding) found: whether a packet left a doubt, the pictures counted, the
// keys, the packets the demuxer marks key, and whether every packet had its
// shown stamp.
struct SPacketCountFound {
    bool doubt = false;
    int64_t settled = 0;
    size_t keys = 0;
    size_t keyPackets = 0;
    bool stamped = true;
};

SPacketCountFound CountClipPackets(AVFormatContext* format, int streamIndex)
{
    SPacketCountFound found;
    const std::unique_ptr<IPictureCount> count = MakePictureCount(format->streams[streamIndex]);
    if (!count) {
        found.doubt = true;
        return found;
    }
    std::vector<SKeyPicture> keys;
    AVPacket* packet = av_packet_alloc();
    while (!found.doubt && av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == streamIndex) {
            SPacketMark mark;
            mark.pos = packet->pos;
            mark.pts = packet->pts;
            mark.dts = packet->dts;
            mark.key = (packet->flags & AV_PKT_FLAG_KEY) != 0;
            found.keyPackets += mark.key ? 1 : 0;
            found.stamped = found.stamped && packet->pts != AV_NOPTS_VALUE;
            found.doubt = !count->Add(mark, packet->data, size_t(std::max(packet->size, 0)),
                (packet->flags & (AV_PKT_FLAG_DISCARD | AV_PKT_FLAG_CORRUPT)) != 0, keys);
        }
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    if (!found.doubt) {
        count->Finish(keys);
        found.doubt = !count->Whole();
    }
    found.settled = count->Settled();
    found.keys = keys.size();
    return found;
}

// Each clip of the table whose stream is of the codec, with what the
// library's count made of its packets.
std::vector<std::pair<const SCodedClip*, SPacketCountFound>> CountedClipsOf(AVCodecID wanted)
{
    CTempFolder folder;
    std::vector<std::pair<const SCodedClip*, SPacketCountFound>> counted;
    for (const SCodedClip& clip : kClips) {
        AVCodecID codec = AV_CODEC_ID_NONE;
        SPacketCountFound found;
        EXPECT_TRUE(WithClipStream(clip, folder, [&](AVFormatContext* format, int stream) {
            codec = format->streams[stream]->codecpar->codec_id;
            if (codec == wanted)
                found = CountClipPackets(format, stream);
        })) << clip.name;
        if (codec == wanted)
            counted.emplace_back(&clip, found);
    }
    return counted;
}

// Every clean HEVC clip whose packets carry their stamps (closed and open
// groups; MP4, Matroska and MPEG-TS) is counted from its packets to its
// end, without decoding: its length ffmpeg's, a key at each group's start.
// Each damaged one leaves a doubt before the damage, past which the
// library decodes (the tests above hold it to ffmpeg's pictures there).
TEST(ClipKindsTest, HevcClipsAreCountedFromTheirPacketsUntilADoubt)
{
    int counted = 0;
    for (const auto& [of, found] : CountedClipsOf(AV_CODEC_ID_HEVC)) {
        const SCodedClip& clip = *of;
        const auto pictures = int64_t(ExpectedPictures(clip.source).size());
        if (clip.clean && found.stamped) {
            ++counted;
            EXPECT_FALSE(found.doubt) << clip.name;
            EXPECT_EQ(found.settled, pictures) << clip.name;
            EXPECT_EQ(found.keys, size_t(pictures / 12)) << clip.name;
        } else if (!clip.clean) {
            EXPECT_TRUE(found.doubt) << clip.name;
            EXPECT_LT(found.settled, pictures) << clip.name;
        }
    }
    EXPECT_GE(counted, 6);
}

// A VP9 clip is never counted from its packets: its decoder refuses frames,
// and often those after them, for damage no header or size shows (a frame
// stored twice or decoded after one left out runs out of tile data), so
// every VP9 clip, clean or damaged, is decoded (the tests above hold each to
// ffmpeg's pictures).
TEST(ClipKindsTest, Vp9ClipsAreDecoded)
{
    int clips = 0;
    for (const auto& [of, found] : CountedClipsOf(AV_CODEC_ID_VP9)) {
        ++clips;
        EXPECT_TRUE(found.doubt) << of->name;
        EXPECT_EQ(found.settled, 0) << of->name;
    }
    EXPECT_GE(clips, 6);
}

// How many clips of a codec counted from their headers were of each kind.
struct SCountedKinds {
    int clean = 0;
    int damaged = 0;
    int dropped = 0;
    int packed = 0;
};

// Holds the count of each clip of the codec to ffmpeg's pictures: a clean
// clip is counted from its packets to its end, without decoding: its length
// ffmpeg's, a key at each packet the demuxer marks key (each group's I
// picture; for VP8 the demuxer calls some hidden frames keys too). A
// damaged header leaves a doubt before the damage, past which the library
// decodes (the tests above hold it to ffmpeg's pictures there), but where
// the count reads the damage as the decoder does (`damageCounted`: a header
// the decoder refuses, a B picture it drops for its time), to the clip's
// end (not B pictures in a layer that says no delay: decoded); a packet left out leaves every header sound, and the
// decoder gives one picture fewer as the count does.
SCountedKinds ExpectCountedFromHeaders(AVCodecID codec, bool damageCounted = false, bool keysAreKeyPackets = true)
{
    SCountedKinds kinds;
    for (const auto& [of, found] : CountedClipsOf(codec)) {
        const SCodedClip& clip = *of;
        const auto pictures = int64_t(ExpectedPictures(clip.source).size());
        if (clip.clean) {
            ++kinds.clean;
            EXPECT_FALSE(found.doubt) << clip.name;
            EXPECT_EQ(found.settled, pictures) << clip.name;
            if (keysAreKeyPackets) {
                EXPECT_EQ(found.keys, found.keyPackets) << clip.name;
            }
            EXPECT_GE(found.keys, size_t(pictures / 12)) << clip.name;
        } else if (std::string(clip.source).find("packed") != std::string::npos) {
            // Packed B pictures: whether the decoder keeps one depends on
            // the data before it.
            ++kinds.packed;
            EXPECT_TRUE(found.doubt) << clip.name;
            EXPECT_LT(found.settled, pictures) << clip.name;
        } else if ((std::string(clip.source).find("dropped") != std::string::npos || damageCounted)
            && std::string(clip.source).find("undelayed") == std::string::npos) {
            ++kinds.dropped;
            EXPECT_FALSE(found.doubt) << clip.name;
            EXPECT_EQ(found.settled, pictures) << clip.name;
        } else {
            ++kinds.damaged;
            EXPECT_TRUE(found.doubt) << clip.name;
            EXPECT_LT(found.settled, pictures) << clip.name;
        }
    }
    return kinds;
}

// MPEG-2: closed and open groups; MPEG-TS and MPEG-PS, whose I and P
// pictures carry only their decode stamp; a damaged coding type, a picture
// left out.
TEST(ClipKindsTest, Mpeg2ClipsAreCountedFromTheirPacketsUntilADoubt)
{
    const SCountedKinds kinds = ExpectCountedFromHeaders(AV_CODEC_ID_MPEG2VIDEO);
    EXPECT_GE(kinds.clean, 4);
    EXPECT_GE(kinds.damaged, 2);
    EXPECT_GE(kinds.dropped, 2);
}

// MPEG-1 in a program stream and as an elementary stream (whose demuxer
// stamps its packets by the frame rate): counted alike; a damaged coding
// type.
TEST(ClipKindsTest, Mpeg1ClipsAreCountedFromTheirPacketsUntilADoubt)
{
    const SCountedKinds kinds = ExpectCountedFromHeaders(AV_CODEC_ID_MPEG1VIDEO);
    EXPECT_GE(kinds.clean, 2);
    EXPECT_GE(kinds.damaged, 1);
}

// VP8: a clip with hidden alternate reference frames (no picture of their
// own; the demuxer calls some of them keys, which a decode cannot start at)
// and one without; a first partition larger than its packet, an inter frame
// left out.
TEST(ClipKindsTest, Vp8ClipsAreCountedFromTheirPacketsUntilADoubt)
{
    const SCountedKinds kinds = ExpectCountedFromHeaders(AV_CODEC_ID_VP8, false, false);
    EXPECT_GE(kinds.clean, 2);
    EXPECT_GE(kinds.damaged, 1);
    EXPECT_GE(kinds.dropped, 1);
}

// MPEG-4 part 2: AVI, whose I and P pictures carry only their decode stamp,
// Matroska, MP4 and an elementary stream, progressive and interlaced; a B
// picture the decoder drops for its time and headers it refuses, each
// counted to the clip's end as the decoder gives its pictures. XviD's
// packed B pictures leave a doubt at the first, and so do B pictures in a
// layer that says no delay.
TEST(ClipKindsTest, Mpeg4ClipsAreCountedFromTheirPacketsUntilADoubt)
{
    const SCountedKinds kinds = ExpectCountedFromHeaders(AV_CODEC_ID_MPEG4, true);
    EXPECT_GE(kinds.clean, 8);
    EXPECT_GE(kinds.dropped, 5);
    EXPECT_GE(kinds.packed, 2);
    EXPECT_GE(kinds.damaged, 1);
}

// The kinds whose decoder gives each picture as it decodes its packet
// (H.263, FLV, MS-MPEG-4 versions 2 and 3, WMV 7 and 8): each clean clip
// counted from its picture headers to its end, a key at each I picture
// (an AVI without its index calls every packet a key); the headers the
// decoders refuse or skip, and FLV's disposable pictures, counted to the
// clip's end as the decoders give their pictures.
TEST(ClipKindsTest, LowDelayClipsAreCountedFromTheirHeaders)
{
    for (const AVCodecID codec : { AV_CODEC_ID_H263, AV_CODEC_ID_FLV1, AV_CODEC_ID_MSMPEG4V2, AV_CODEC_ID_MSMPEG4V3,
             AV_CODEC_ID_WMV1, AV_CODEC_ID_WMV2 }) {
        const SCountedKinds kinds = ExpectCountedFromHeaders(codec, true, false);
        EXPECT_GE(kinds.clean, 1) << avcodec_get_name(codec);
        EXPECT_GE(kinds.dropped, 1) << avcodec_get_name(codec);
    }
}

// Every kind of video the library's FFmpeg decodes has a clip in the table
// the tests above run over (but those listed in kKindsWithoutAClip): a
// decoder added to the library's FFmpeg fails here until a clip of its kind
// is added.
TEST(ClipKindsTest, EveryVideoDecoderOfTheLibrarysFfmpegHasAClip)
{
    CTempFolder folder;
    std::set<int> covered;
    for (const SCodedClip& clip : kClips)
        covered.insert(CodecOf(clip, folder));
    std::string missing;
    void* at = nullptr;
    while (const AVCodec* codec = av_codec_iterate(&at)) {
        if (!av_codec_is_decoder(codec) || codec->type != AVMEDIA_TYPE_VIDEO || covered.count(codec->id) != 0)
            continue;
        const bool listed = std::any_of(std::begin(kKindsWithoutAClip), std::end(kKindsWithoutAClip),
            [codec](const char* name) { return std::string(name) == codec->name; });
        if (!listed)
            missing += std::string(" ") + codec->name;
    }
    EXPECT_TRUE(missing.empty()) << "video decoders without a clip:" << missing;
}

std::string ClipName(const testing::TestParamInfo<SCodedClip>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Clips, CodedClipTest, testing::ValuesIn(kClips), ClipName);

// The clip of a resource written to `path` and opened onto the whole
// canvas: its handle, or -1.
int OpenResourceClip(const wchar_t* resource, const std::wstring& path, const CCanvas& canvas)
{
    const std::vector<uint8_t> bytes = ResourceBytes(resource);
    if (bytes.empty() || !WriteFileBytes(path, bytes))
        return -1;
    return FFmpegFileOpen(path.c_str(), canvas.DC(), 0, 0, kWidth, kHeight, 0, 0, 0, 0);
}

// The first length of a long clip is counted on the caller's thread (the
// programs ask it on a thread of their own); a close of the handle from
// another thread ends that count, which then answers 0 instead of the
// clip's length, and the clip opened again is counted whole, as ffmpeg
// counts it (6144 pictures). The first count is slowed by the tests' scan
// delay (a clean clip is counted from its packets in a moment otherwise).
TEST(LongClipTest, ACloseFromAnotherThreadEndsTheCountOfALongClip)
{
    CTempFolder folder;
    CCanvas canvas { kWidth, kHeight };
    const std::wstring path = folder.File(L"long.mkv");
    std::atomic<int> counted { -1 };
    {
        // 6144 packets at 10 ms each: a minute, well past the close.
        const CScopedSetting slowScan(L"LEDSUITE_REELCORE_SCAN_DELAY_MS", L"10");
        const int handle = OpenResourceClip(L"H264_LONG_MKV", path, canvas);
        ASSERT_GT(handle, 0);
        std::thread counter([&] { counted = FFmpegFileGetFrames(handle); });
        Sleep(200);
        FFmpegFileClose(handle);
        counter.join();
    }
    EXPECT_EQ(counted, 0);

    const int again = FFmpegFileOpen(path.c_str(), canvas.DC(), 0, 0, kWidth, kHeight, 0, 0, 0, 0);
    ASSERT_GT(again, 0);
    EXPECT_EQ(FFmpegFileGetFrames(again), 6144);
    FFmpegFileClose(again);
}

// While a long clip's length is counted on one thread, another reads how far
// the count has got: the pictures counted and the share of the file read
// only go up, and once the length is known they are the clip's whole length
// and the whole file. A handle that is not open tells nothing.
TEST(LongClipTest, TheCountsProgressGoesUpToTheWholeClip)
{
    CTempFolder folder;
    CCanvas canvas { kWidth, kHeight };
    const int handle = OpenResourceClip(L"H264_LONG_MKV", folder.File(L"long.mkv"), canvas);
    ASSERT_GT(handle, 0);
    int pictures = -1;
    int thousandths = -1;
    ASSERT_EQ(FFmpegFileGetCountProgress(handle, &pictures, &thousandths), 1);
    // The open reads as far as the first picture.
    EXPECT_GE(pictures, 1);
    EXPECT_LT(pictures, 6144);
    EXPECT_LT(thousandths, 1000);
    std::atomic<bool> done { false };
    std::thread counter([&] {
        FFmpegFileGetFrames(handle);
        done = true;
    });
    std::vector<std::pair<int, int>> seen;
    while (!done) {
        ASSERT_EQ(FFmpegFileGetCountProgress(handle, &pictures, &thousandths), 1);
        seen.emplace_back(pictures, thousandths);
        Sleep(1);
    }
    counter.join();
    ASSERT_EQ(FFmpegFileGetCountProgress(handle, &pictures, &thousandths), 1);
    seen.emplace_back(pictures, thousandths);
    for (size_t i = 1; i < seen.size(); ++i) {
        EXPECT_GE(seen[i].first, seen[i - 1].first) << i;
        EXPECT_GE(seen[i].second, seen[i - 1].second) << i;
    }
    EXPECT_EQ(seen.back(), std::make_pair(6144, 1000));
    FFmpegFileClose(handle);
    pictures = thousandths = -7;
    EXPECT_EQ(FFmpegFileGetCountProgress(handle, &pictures, &thousandths), 0);
    EXPECT_EQ(pictures, -7);
    EXPECT_EQ(thousandths, -7);
}

// The clip h264-bframes.mkv opened and counted whole (so that seeks find
// their key at once), ffmpeg's pictures of it, and a seek's target nine
// pictures past the key of picture 12.
class SeekAgainTest : public testing::Test {
protected:
    static constexpr int kTarget = 21;

    void SetUp() override
    {
        ASSERT_EQ(m_expected.size(), size_t(kPictures));
        m_handle = OpenResourceClip(L"H264_BFRAMES_MKV", m_folder.File(L"clip.mkv"), m_canvas);
        ASSERT_GT(m_handle, 0);
        EXPECT_EQ(FFmpegFileGetFrames(m_handle), kPictures);
    }
    void TearDown() override
    {
        if (m_handle > 0)
            FFmpegFileClose(m_handle);
    }
    // Whether the canvas shows ffmpeg's picture `k`; else what it shows.
    testing::AssertionResult Shows(size_t k) const
    {
        const Rgb middle = m_canvas.At(kWidth / 2, kHeight / 2);
        if (Near(middle, m_expected[k]))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << Described(middle) << " for " << Described(m_expected[k]);
    }

    const std::vector<Rgb> m_expected = ExpectedPictures("h264-bframes.mkv");
    CTempFolder m_folder;
    CCanvas m_canvas { kWidth, kHeight };
    int m_handle = 0;
};

// A caller that seeks again to the same picture before the seek's picture
// has come (each seek waits 12 ms, and the decoder, slowed by the tests'
// delay, takes a packet per seek): each seek goes on with the run from the
// key the seek before started, so that the picture comes, and it is
// ffmpeg's picture there.
TEST_F(SeekAgainTest, SeeksAgainToTheSamePictureGoOnTowardsIt)
{
    const CScopedSetting shippedWait(L"LEDSUITE_REELCORE_PICTURE_WAIT_MS", nullptr);
    bool drawn = false;
    int seeks = 0;
    {
        const CScopedSetting slow(L"LEDSUITE_REELCORE_DECODE_DELAY_MS", L"5000");
        while (!drawn && seeks < kSeeksUntilDrawn) {
            m_canvas.Fill(kBlank);
            FFmpegFileSeekTo(m_handle, kTarget + 1, TRUE);
            ++seeks;
            const Rgb middle = m_canvas.At(kWidth / 2, kHeight / 2);
            drawn = middle.r != kBlank.r || middle.g != kBlank.g || middle.b != kBlank.b;
        }
    }
    EXPECT_TRUE(drawn) << seeks << " seeks";
    EXPECT_TRUE(Shows(kTarget));
}

// A seek again to the picture whose seek returned before it came, once it
// has come: the picture is drawn from the queue at once and the run that
// decoded it goes on, where a new run would decode the clip from the key
// again (each packet slowed here by the tests' decode delay, which only a
// newer seek, a stop or the setting cleared ends). The steps after it show
// ffmpeg's pictures.
TEST_F(SeekAgainTest, ASeekAgainToAPictureThatCameLateDrawsItAtOnce)
{
    {
        // The first seek's picture comes, and is not drawn.
        const CScopedSetting longWait(L"LEDSUITE_REELCORE_PICTURE_WAIT_MS", L"60000");
        FFmpegFileSeekTo(m_handle, kTarget + 1, FALSE);
    }
    {
        const CScopedSetting shippedWait(L"LEDSUITE_REELCORE_PICTURE_WAIT_MS", nullptr);
        const CScopedSetting slow(L"LEDSUITE_REELCORE_DECODE_DELAY_MS", L"60000");
        m_canvas.Fill(kBlank);
        FFmpegFileSeekTo(m_handle, kTarget + 1, TRUE);
        EXPECT_TRUE(Shows(kTarget));
        EXPECT_EQ(FFmpegFileGetFrame(m_handle), kTarget);
    }
    for (int step = kTarget + 1; step <= kTarget + 2; ++step) {
        m_canvas.Fill(kBlank);
        FFmpegFileForwardWait(m_handle, 60000);
        EXPECT_TRUE(Shows(size_t(step))) << "step " << step;
    }
}

} // namespace
