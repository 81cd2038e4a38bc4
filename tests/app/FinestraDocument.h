#pragma once
// Steps of the document window's journeys as a user takes them: opening the sales or purchases
// window, starting or finding a document from its header, pressing the bar's buttons, and the
// print, export and range dialogs that the footer's F4 and button B open.
#include "KD.Operacions.Vendes.h"
#include "UsuariProva.h"

#include <QString>
#include <QStringList>

#include <functional>

class QAbstractButton;
class QFileDialog;
class QMdiSubWindow;
class TZ72LISRF;
class TZ72MainF;
class TZ72TRARF;

namespace journey {

// Procesos > Ventas: the sales window, and in sub its window inside the main window; nullptr, the
// failure reported and the program closed, when it did not open.
TKDVECL* ObreVendes(TZ72MainF& main, QMdiSubWindow*& sub);
// The purchases window through the entry point the supplier file and the hints use (this
// product's menus have no purchases item), on the document the arguments name; as ObreVendes.
TKDVECL* ObreCompres(TZ72MainF& main, QMdiSubWindow*& sub, const QString& canal, const QString& serie = QString(),
                     const QString& numero = QString(), const QString& part = QString());
// The program's window the active one, as under a user's hands (the fields get and lose the
// focus), with sub in front when given.
void Activa(TZ72MainF& main, QMdiSubWindow* sub = nullptr);

// The tab of a kind of document, as a user clicks it.
void MostraPestanya(TKDVECL& f, tTipusDocument tipus);
// A stored document found from the header as a user types it on the kind's tab: the party, the
// series (blank: Return alone) and the number, each left with Return.
void BuscaDocument(TKDVECL& f, tTipusDocument tipus, const QString& part, const QString& serie, const QString& numero);
// A new document of the party on the kind's tab: the party typed, Return on the blank number;
// true when the window started it.
bool IniciaDocument(TKDVECL& f, tTipusDocument tipus, const QString& part);
// The grid left on the code column of the first line, where End stores the document.
void AlCodiDeLaPrimeraLinia(TKDVECL& f);
// Presses a button as a user can: only while it shows enabled; false when it did not.
bool Prem(QAbstractButton* b);

// The export dialog's file type, chosen as the user chooses it from the list of types; false when
// the list has no such type.
bool TriaTipus(QFileDialog* d, const QString& tipus);
// The next step: the export dialog, pictured as imatge, the file type tipus chosen (when given)
// and the file's name typed, then accepted; fet is told, before the accept, whether the type was
// found.
void ExpectExportacio(ScriptedUser& user, const QString& imatge, const QString& fitxer, const QString& tipus = QString(),
                      std::function<void(bool)> fet = {});
// F4 at the footer of the shown document: the print dialog, where the user does alDialeg and then
// leaves it with ESC; returns once the script's steps are done.
void DialegDelPeu(ScriptedUser& user, TKDVECL& f, std::function<void(TZ72LISRF*)> alDialeg);
// The print dialog of DialegDelPeu, looked at; with preview the user first sees the document on
// screen (INT) and closes it, then F4 exports it to fitxer. vist gets "dialog", "preview" and the
// file's suffix, each after nom and a colon when nom is given.
void ImprimeixDesDelPeu(ScriptedUser& user, TKDVECL& f, const QString& nom, const QString& fitxer, bool preview,
                        QStringList& vist);

// Reprinting a range of invoices with button B of the invoices' tab: Procesos > Ventas, the range
// dialog filled with series A from 10 to 12, F4, the file type and name given once.
struct Reimpressio {
    // What is stored once the company has opened, before the window opens.
    std::function<void()> Dades;
    // The export dialog's file type; empty, the one it offers.
    QString Tipus;
    // The name given for the whole range.
    QString Fitxer;
    // The file of the range's last invoice: the walk ends when it exists.
    QString Darrer;
    // What else the user reads or expects in the range dialog once it is filled.
    std::function<void(TZ72TRARF*)> AlDialeg{};
    // What the walk saw: the series the dialog opened on, the one it took and how many times the
    // export dialog opened.
    QString SerieInicial{};
    QString Serie{};
    int Exportacions = 0;
};
// The walk of r, as the user's script at the main window; r must outlive the program's start.
void ReimprimeixRang(ScriptedUser& user, Reimpressio& r);

}  // namespace journey
