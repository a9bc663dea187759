// Settings the tests pass through the environment (debug build only; the
// shipped library reads none): how long a caller waits for its picture, and
// a delay added to each packet decoded, which makes a clip decode slower
// than it plays.
#pragma once

// The longest wait of Forward and SeekTo for their picture: `shipped`
// unless LEDSUITE_REELCORE_PICTURE_WAIT_MS says otherwise (tests that check
// every step's picture wait as long as it takes).
int PictureWaitMs(int shipped);

// Milliseconds the decoding thread waits before it decodes a packet
// (LEDSUITE_REELCORE_DECODE_DELAY_MS); 0 in the shipped library.
int DecodeDelayMs();
