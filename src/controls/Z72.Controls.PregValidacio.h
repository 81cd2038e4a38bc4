#pragma once
#include "Z72.Controls.PregTipus.h"

#include <QString>
#include <QVariant>
#include <functional>

// What validation needs from the field prompt being validated.
struct tZ72PregValidacioEntorn {
    tZ72PregTipus Tipus;
    tZ72TipusInicialitzacio TipusInicialitzacio;
    QVariant Referencia;
    // The prompt's lookup of that value: shows the description, returns found.
    std::function<bool(const QString& valor)> Busca;
    // The edit's text after a lookup.
    std::function<QString()> TextEdit;
};

// Validates (and may normalise) the typed text for the prompt's type; true when accepted.
bool ValidaSegonsTipus(const tZ72PregValidacioEntorn& entorn, QString& StringAValidar,
                       bool parMostrarMissatges);
