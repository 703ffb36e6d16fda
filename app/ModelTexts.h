#pragma once
// The texts a model keeps that its dialogs edit (the general information, a material's name), as
// the dialogs show and take them: the model's file spells each in Windows-1252 in at most so many
// characters, and keeps a text exactly as its field shows it, or the dialog refuses it saying why.
#include "platform/rtl/UString.h"

// The text a field of such a text holds, as the model would keep it: its escapes read
// (TextOfField) and its letters written as a letter and a combining mark composed where
// Windows-1252 has them.
String ModelTextOfField(const String& field);

// Why the model cannot keep the text in at most `length` characters, naming the field by its
// caption: the characters Windows-1252 lacks, each once in the order they come, so that the user
// finds them (a letter with its combining marks, "ř"; a character that shows as nothing or as a
// blank by its escape and, where a user meets it, its name, "\u202F, a narrow no-break space"),
// or else a text too long; empty where the model keeps it.
String ModelTextRefusal(const String& caption, const String& text, int length);
