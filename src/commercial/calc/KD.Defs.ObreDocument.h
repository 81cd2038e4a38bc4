#pragma once
#include <QString>
#include <functional>

// Opens the sales (parVendes) or purchase document window on a document: channel, series,
// number and party as texts. The program sets it once the document window is part of it; while
// it is empty the windows that offer a document say the window is not there yet.
inline std::function<void(bool parVendes, const QString& parCanal, const QString& parSerie, const QString& parNumero,
                          const QString& parNumeroClientProveidor)>
    OnKDMostraProces;
