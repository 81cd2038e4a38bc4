#pragma once
// What the remittance file dialogs of the receipts and of the payments share: the working date,
// the folder an answer names, the answers kept per remittance's bank and user, the questions that
// name the remittance and its bank (number, bank's name, IBAN, BIC, suffix) with the BIC a
// Spanish IBAN gives, and the dialog that lists a remittance's faulty accounts before its file is
// written. Each side gives its texts, its colours, its formats and its run.
#include "Z72.LlistesDef.h"

#include <QDate>
#include <QStringList>

namespace dal {
class Connection;
}

namespace kdtercers {

// The user's working date (today without one).
QDate DataTreballRemesa();

// The folder of a destination answer: a tree path ("DESKTOP\\DRIVES\\...") or a plain one, the
// install root for none; parBarraFinal ends it with "/".
QString CarpetaRemesa(const QString& parResposta, bool parBarraFinal);
// The tree path a folder question starts from when nothing is stored: the install root's.
QString CarpetaRemesaPredefinida();

// The answers parNoms stored under parIdentificador for the user, and storing them.
void GravaRespostesRemesa(const QString& parIdentificador, const QStringList& parNoms, const tZ72Opcions& parRespostes);
tZ72Opcions CarregaRespostesRemesa(const QString& parIdentificador, const QStringList& parNoms);

// A question of a remittance dialog: its kind, name, label and help context.
tZ72DialegDefObjecteFormulari PreguntaRemesa(tZ72DialegDefTipusObjecte parTipus, const char* parNom, const QString& parText,
                                             int parAjuda);
// The dialog's first objects: the list's name (with its options) and the title in its colour.
void AfegeixCapcaleraRemesa(tZ72LisrDefArrayObjecteFormulari& parPreguntes, const QString& parNomInforme, const QString& parTitol,
                            TColor parColor);
// An answer stored for the bank, else parDefecte (a blank one counts as none).
QVariant RespostaGuardadaRemesa(const tZ72Opcions& parGuardades, const char* parNom, const QVariant& parDefecte);

// The questions that name the remittance and its bank.
struct tKDPreguntesBancRemesa {
    int Ajuda;                // help context of every question
    tZ72PregTipus TipusRemesa;  // the remittances the number is looked up among
    int TextRemesa, TextIban, TextBic, TextSufix;
    const char* DefecteSufix;  // the suffix's label when the catalogue lacks it
};
// Appends the remittance's number (parInicial, the one the window opened on, if any), the bank's
// name beside it, its IBAN, its BIC and the suffix, each from the answers stored for the bank.
void AfegeixPreguntesBancRemesa(tZ72LisrDefArrayObjecteFormulari& parPreguntes, const tKDPreguntesBancRemesa& parTextos,
                                const QString& parInicial, const tZ72Opcions& parGuardades);
// The IBAN answered: the BIC its bank gives (parCanvis). False when parNom is another question.
bool BICDeIBANRemesa(const QString& parNom, const tZ72Opcions& parRespostes, tZ72Opcions& parCanvis);

// What tells one faulty-accounts dialog from the other.
struct tKDComptesErronisRemesa {
    const char* Document;  // the list's format ("KDCBGR01")
    int Ajuda;
    int Titol;
    const char* TextTitol;
    int Paragrafs[4];
    const char* TextParagrafs[4];
};

// The faulty accounts of a remittance: the list of the run's working table on screen, or the file
// written anyway with the dialog's "write file" action.
class tKDComptesErronisRemesaF : public tZ72LISRDef {
public:
    tKDComptesErronisRemesaF(QObject* aOwner, const tKDComptesErronisRemesa& parDialeg);
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    void ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& parDesti, tZ72Opcions& parOpcions, tZ72Printer* parImpressora,
                                     QIODevice* parStreamDesti, dal::Connection* parConnection, QPainter* parCanvas) override;
    bool Previ(tLLComponent& parComponent) override;

protected:
    // The connection of the run whose accounts are shown; null when no run is in progress.
    virtual dal::Connection* ConnexioEnCurs() const = 0;
    // Writes the run's file and tells how it went.
    virtual void GravaEnCurs() = 0;

private:
    const tKDComptesErronisRemesa& fDialeg;
};

}  // namespace kdtercers
