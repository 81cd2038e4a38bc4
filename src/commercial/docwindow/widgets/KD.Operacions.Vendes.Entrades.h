#pragma once
#include <QString>

// The two ways into the document window, for callers that need nothing else of it: the sales
// window (Procesos > Ventas) and the purchase window, each opened (or brought forward) and, when
// the arguments name a document, placed on it.
void KDMostraProcesVendes(const QString& parCanal, const QString& parSerie, const QString& parNumero,
                          const QString& parNumCli);
void KDMostraProcesCompres(const QString& parCanal, const QString& parSerie, const QString& parNumero,
                           const QString& parNumPro);

// Procesos > Cobros: the windows closed meanwhile forgotten, then the receipts of the sales invoice
// the document window in front shows, or else the receipts window.
void MostraCobramentsDesDelMenu();
