// Whether files are pictures the program reads: the image-show editor asks
// it of the files the user chooses, and a project's open of the pictures its
// image shows list. The answer is the image-show renderer's reader's (GDI+):
// a file that is gone, a folder, or one that is no picture (a text file
// named .jpg, a few bytes named .png) is none.
#pragma once

#include <afx.h>

// Whether GDI+ loads the file as a picture of at least one pixel, as the
// renderer loads it for every frame it draws. The picture is read whole,
// at about the cost of drawing one frame of it (bench_picture_check).
// Starts GDI+ for the process when nothing has.
bool IsReadablePicture(const CString& path);

// Keeps in paths, in their order, the files that are pictures and moves the
// others to refused.
void LeaveOutUnreadablePictures(CStringArray& paths, CStringArray& refused);
