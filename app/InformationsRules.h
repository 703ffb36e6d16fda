#pragma once
// The general-information dialog's rules, apart from its window: the texts of the model's
// descriptive record and how they are shown and stored.
#include "engine/Unites.h"
#include "platform/rtl/UString.h"

// The dialog's fields as the user sees them.
struct TInformationsFields {
    String Titre, Barrage, Compagnie, Adresse, Ingenieur, Createur;
    TDateTime date = 0;
    String Commentaires;
};

// The fields filled from the model's record: each text with its controls shown by their escapes
// (FieldText), the comments keeping their line breaks and tabs.
TInformationsFields ReadInformations(const TInformations& infos);
// OK: each text stored as the model keeps its field (ModelTextOfField) and the date part of the
// date; no flag changes.  The dialog has made sure the model keeps every text exactly
// (ModelTextRefusal): at most 80 characters of Windows-1252, the comments 255.
void ApplyInformations(const TInformationsFields& fields, TInformations& infos);
