// Settings the tests pass through the environment (debug build only; the
// shipped library reads none): how long a caller waits for its picture, a
// delay added to each packet decoded, which makes a clip decode slower than
// it plays, one added to each packet the clip's scan takes in, and a first read that does not answer for a while.
#pragma once

// The longest wait of Forward and SeekTo for their picture: `shipped`
// unless LEDSUITE_REELCORE_PICTURE_WAIT_MS says otherwise (tests that check
// every step's picture wait as long as it takes).
int PictureWaitMs(int shipped);

// Milliseconds the decoding thread waits before it decodes a packet
// (LEDSUITE_REELCORE_DECODE_DELAY_MS); 0 in the shipped library.
int DecodeDelayMs();

// Milliseconds the clip's scan waits before it takes in a packet
// (LEDSUITE_REELCORE_SCAN_DELAY_MS), which makes a clip's length slow to
// find; 0 in the shipped library.
int ScanDelayMs();

// Milliseconds the decoding thread's first read of a packet sleeps, as a
// read of a file that does not answer would
// (LEDSUITE_REELCORE_HOLD_READ_MS, up to ten minutes); 0 in the shipped
// library.
int HoldReadMs();

// Milliseconds a decoding thread waits at its end, after it has let go of
// its player and before it hands its stop over: the last of the library's
// code it runs, held (LEDSUITE_REELCORE_END_DELAY_MS); 0 in the shipped
// library.
int EndDelayMs();
