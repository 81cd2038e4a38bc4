#pragma once
// Steps of the first day's journeys: the restaurant's masters, every print taken as a PDF file with
// no printer, and the invoice typed in the sales document window (kept apart from the point-of-sale
// windows, whose position names are the document window's too).
#include "UsuariProva.h"

#include "TestSupport.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class TZ72MainF;
class tZ72StringGrid;

namespace journey {

// One value read on the open company's connection.
QVariant ValorPrimerDia(const QString& sql);
// The text of a PDF file, laid out as printed.
QString TextPdfPrimerDia(const QString& pdf);

// A line typed in a sale grid as a user types it, looking at where the cursor stands: the code, Enter
// until the quantity, the quantity over what the cell holds, Enter until the next line begins.
void TecleaLinia(tZ72StringGrid& reixa, int colQuantitat, const QString& codi, const QString& quantitat);
// Waits until the grid's first cell has its editor open for the code; false when it never did.
bool EsperaEditorCodi(tZ72StringGrid& reixa);
// A row's code and quantity as the grid shows them ("A1x2").
QString CodiIQuantitat(tZ72StringGrid& reixa, int colQuantitat, int fila);

// The day's masters as the owner left them: two sections, a steak (18) and a wine (4) with their
// 10 % VAT inside the price, a bottle to take away (12,10) with its 21 %, waiter 3 PEPE, table 5,
// cash ("EF", of the cash kind) and card, customer 7 with a tax id and the VAT class and series a
// new customer takes, and the company's own tax id and address.
bool MestresPrimerDia();
// The user's point-of-sale kind: the touch window or the keyboard one.
bool TipusTPVUsuari(bool tactil);

// While it lives the system has no printer (the print system out of reach), and every print offered
// is taken as a PDF file in the folder given, named by its order; the documents offered and their
// files are kept.
class ImpressionsPDF {
public:
    explicit ImpressionsPDF(const testsupport::TempInstallRoot& root);
    ~ImpressionsPDF();
    // The text of the PDF of the first document whose name begins with nom; empty when none.
    QString Text(const QString& nom) const;
    // Waits until a print after the first `abans` has written its file; false when none did.
    bool EsperaDespresDe(int abans, int ms = 20000) const;
    QStringList Documents, Fitxers;
    // The next offer goes to the program's own question and file dialog (the user's script answers
    // them), its file kept as the others are.
    bool PelDialeg = false;
};

// What the user saw of the invoice: whether the window began a new one, the corrected quantity,
// the series and number stored ("A/1"), empty when nothing was saved.
struct FacturaPrimerDia {
    bool Comencada = false;
    QString QuantitatCorregida;
    QString Factura;
    // How many times FIN was pressed until the invoice was stored.
    int PassosFIN = 0;
    // Whether the amount collected showed where the first FIN stopped.
    bool CobratVisible = false;
};
// Procesos > Ventas: an invoice to customer 7 typed key by key, two steaks, the wine's quantity
// typed 30 (corrected to 3 by a click on its cell) and a bottle; FIN saves it; the invoice is found
// again and FIN at its footer prints it (no printer: the PDF file); the window is closed.
void EscriuFacturaDelPrimerDia(ScriptedUser& user, TZ72MainF& main, const ImpressionsPDF& impressions, FacturaPrimerDia& r);

}  // namespace journey
