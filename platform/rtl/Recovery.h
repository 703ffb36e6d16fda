#pragma once
// What the next open or save in a folder does with the records that saves which did not finish
// left there (Rollback.h): it puts their files back, or lets the records go, only on proof.
//
// A record is let go only where the recovery has read, whole and verified, what shows that the
// run it belongs to ended: its file, or every file of its set, holding all its previous bytes or
// all its new ones, or put back. A look at a name that fails (but for nothing being there), an
// open, lock, read or listing that fails, or bytes it does not recognise, prove nothing: every
// record and file the record may bind is left as it is (every one of the folder where a set file
// cannot be read) and named with the system's reason, once in a program's run but at each open of
// the file it is about; a later open that can read them finishes the work. What the recovery cannot
// remove (a folder made read-only since, a disk mounted read-only) stays for the next open, and the
// user is told once in a program's run what stays, where the previous content is and the system's
// reason. The records of another folder found where this folder's lie (a folder copied or restored
// with its hidden files) prove nothing there: no file they name is acted on; the user is told the
// run may be mixed and where each previous content is, a file set aside named as it lies, a
// rollback file's content kept in a plain copy, and the records of the user's own let go.
#include "platform/rtl/Rollback.h"
#include "platform/rtl/UString.h"

// What saves that did not finish left in the folder of the file at the place dealt with, one
// process at a time: the sets of the folder, then each rollback file of the folder (beside, or in
// the data folder) for the file it was made for; where the caller holds the file's lock (its open
// handle `locked`), only the rollback files made for that file. Where a file holds what such a
// save left (the new bytes up to some point and the previous bytes after it, or all the new bytes
// of a set that did not take every place), its previous content is put back: "The file X was put
// back as it was before a save that did not finish." (and, where a failed save kept a plain copy
// of it, "...; K holds the same content."); where it holds other bytes, they are kept and its
// previous content kept as a plain file K: "The file X has changed since a save that did not
// finish: its previous content is kept in K." (a file a set made, with nothing to keep: "...: it
// was left as it is."); where it is gone, or another file: "The file X was removed or replaced
// since a save of it did not finish: its previous content is kept in K."; a file whose save wrote
// all its new bytes keeps them. A set whose files could not all be put back stays for the next
// open: "The file X could not be put back as it was before a save that did not finish (No space
// left on device): its previous content is kept in K.". What cannot be removed is named once in a
// program's run: "The file X is as it was before a save that did not finish; R, which keeps its
// previous content, could not be removed (folder F: Read-only file system)." (or "...holds what a
// save that did not finish wrote; ...", "...was put back as it was before ...; ..."), "The file X
// could not be put back as it was before a save that did not finish: that save made it, and it
// could not be removed (folder F: ...)." and "S, the record of a save of the files of F that did
// not finish, could not be removed (folder F: ...).". Records of another folder: "The files of F
// may not all be of one run: a save of them did not finish before their folder was copied or
// restored; they were left as they are." and for each previous content, "The file X may not be as
// it was before a save that did not finish, as its folder was copied or restored since: its
// previous content is kept in K.". What another program's save under way holds is left to it.
// Where a look at a place or a name where a record may lie fails: "The files of F could not be
// checked for a save that did not finish: W could not be read (Input/output error)." (of the file
// opened, "The file X could not be checked ..."), W the name, the folder or the data folder; where
// a look on the way to the folder or the file fails, W the one looked at (or, where records of a
// save lie in the folder, "The files of F may be damaged: a save of them did not finish, and W
// could not be read (...)."). A record of the user's with another name that could not be taken away
// says what he can do: "...: R has another name that could not be taken away (Too many links);
// once that name is removed, the next open checks them.". Where records lie, how a folder that
// cannot be listed is looked into, and which places an open names where it could not look into
// them, is RecordPlaces.h's. What cannot be read, or is damaged, is left as it is and named: "The file X may be damaged: a save of it did
// not finish, and the copy of its previous content in R is damaged." (or "... could not be read
// (Input/output error).", and of the file itself "..., and it could not be read (...)."), "The files
// of F may be damaged: a save of one of them did not finish, and the copy of its previous content
// in R is damaged." (of a rollback file whose header names no file), and of a set "The files of F
// may be damaged: a save of them did not finish, and W is damaged." (or "... could not be read
// (...).") where W is "the list of what it kept in S", "the copy of the previous content of X in
// R", "the previous content of X, kept in A,", or X; what else the set kept then stays too, each
// named: "The file X may be damaged: a save of it did not finish, and the copy of its previous
// content in R was left as it is." (or "..., and its previous content, kept in A, was left as it
// is.", and of a set file that cannot be read, "The files of F may be damaged: a save of one of them
// did not finish, and its previous content, kept in A, was left as it is."). Empty, else why the
// file at the place may not be read or written now (LockedText).
String RecoverPlace(const TFilePlace& place, int locked = -1);

// RecoverPlace for the file the name gives (a symbolic link followed), then the new files that
// killed saves left in its folder removed. For opening a file.
String RecoverRollbacks(const String& fileName);

// What the recovery tells the user goes to the notice; by default to stderr, a line each.
using TFileNotice = void (*)(const String& sentence);
void SetFileNotice(TFileNotice notice);

// For tests: what the recovery told once in this run of the program is told again, as in a new run.
void ForgetToldOnce();
