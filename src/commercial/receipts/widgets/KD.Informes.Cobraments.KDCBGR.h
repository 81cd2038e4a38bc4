#pragma once
#include "KD.Tercers.Remeses.h"
#include "Z72.LlistesDef.h"

#include <QDomDocument>
#include <memory>

struct tKDRemesaSepa;

// The SEPA file of a remittance as a report definition whose "write file" action builds and
// writes the document (direct debits or refunds by credit transfer); its answers are kept per
// user and bank ("IDDLG_KDCBGR" + the remittance code's first two characters).
class TKDCBGRF : public tZ72LISRDef {
    Q_OBJECT
public:
    explicit TKDCBGRF(QObject* aOwner = nullptr);
    QString NomClasse() const override { return QStringLiteral("TKDCBGRF"); }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    bool NotificacioCanviPregunta(QWidget* parControl, tZ72DadesDeThread* parThread, QString& parMissatge,
                                  tZ72Opcions& parCanvis, const tZ72Opcions& parRespostes) override;
    void ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& parDesti, tZ72Opcions& parOpcions, tZ72Printer* parImpressora,
                                     QIODevice* parStreamDesti, dal::Connection* parConnection, QPainter* parCanvas) override;
    bool Previ(tLLComponent&) override { return false; }
};

// The faulty accounts of a remittance: the list "KDCBGR01" of KDTEM on screen, or the file
// written anyway with its "write file" action.
class TKDCBGRVF : public kdtercers::tKDComptesErronisRemesaF {
    Q_OBJECT
public:
    explicit TKDCBGRVF(QObject* aOwner = nullptr);
    QString NomClasse() const override { return QStringLiteral("TKDCBGRVF"); }

protected:
    dal::Connection* ConnexioEnCurs() const override;
    void GravaEnCurs() override;
};

// The identifier of the stored answers of a remittance code's bank.
QString IdentificadorRespostesRemesa(const QString& parRemesa);
// Stores the answers (names of the dialog's questions) for the remittance's bank, per user.
void GravaRespostesRemesa(const tZ72Opcions& parRespostes);
// The stored answers of the remittance's bank (entity-free parsing; nothing when none or damaged).
tZ72Opcions CarregaRespostesRemesa(const QString& parRemesa);

// Opens the dialog from the receipts window for a remittance code (may be empty).
int MostraFitxerRemesa(const QString& parRemesa);

// Opens the receipts report group with the remittance file among its reports.
void MostraGrupInformesCobraments();
