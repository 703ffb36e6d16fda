// The general-information dialog's rules: the record's texts and date, in and out.
#include "app/InformationsRules.h"

#include <cmath>

#include "app/ModelTexts.h"

TInformationsFields ReadInformations(const TInformations& i)
{
    // The one-line texts pass false and the comments true, which keeps their line breaks and tabs
    // as they are.
    const auto shown = [](const auto& text) { return FieldText(text, false); };
    return {shown(i.Titre),     shown(i.Barrage),  shown(i.Compagnie), shown(i.Adresse),
            shown(i.Ingenieur), shown(i.Createur), i.date,             FieldText(i.Commentaires, true)};
}

void ApplyInformations(const TInformationsFields& f, TInformations& i)
{
    i.Titre = ModelTextOfField(f.Titre);
    i.Barrage = ModelTextOfField(f.Barrage);
    i.Compagnie = ModelTextOfField(f.Compagnie);
    i.Adresse = ModelTextOfField(f.Adresse);
    i.Ingenieur = ModelTextOfField(f.Ingenieur);
    i.Createur = ModelTextOfField(f.Createur);
    // A TDateTime counts days, with the time of day as its fraction: 45000.75 is stored as 45000.
    i.date = std::trunc(f.date);
    i.Commentaires = ModelTextOfField(f.Commentaires);
}
