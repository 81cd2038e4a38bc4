#pragma once
#include "KD.Tercers.Remeses.h"
#include "Z72.LlistesDef.h"

struct tKDRemesaPagaments;

// The transfer file of a remittance of supplier receipts as a report definition whose "write file"
// action builds and writes the document; its answers are kept per user and bank
// ("IDDLG_KDPAGR" + the remittance code's first two characters).
class TKDPAGRF : public tZ72LISRDef {
    Q_OBJECT
public:
    explicit TKDPAGRF(QObject* aOwner = nullptr);
    QString NomClasse() const override { return QStringLiteral("TKDPAGRF"); }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    bool NotificacioCanviPregunta(QWidget* parControl, tZ72DadesDeThread* parThread, QString& parMissatge,
                                  tZ72Opcions& parCanvis, const tZ72Opcions& parRespostes) override;
    void ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& parDesti, tZ72Opcions& parOpcions, tZ72Printer* parImpressora,
                                     QIODevice* parStreamDesti, dal::Connection* parConnection, QPainter* parCanvas) override;
    bool Previ(tLLComponent&) override { return false; }

    // The bank settings stored for the remittance's bank (nothing when none or damaged).
    static tZ72Opcions CarregaConfiguracioRemesa(const QString& parRemesa);
    // Stores the answers as the settings of the remittance's bank, for the user.
    static void GravaConfiguracioRemesa(const tZ72Opcions& parRespostes);
};

// The faulty accounts of a remittance: the list "KDPAGR01" of KDTEM on screen, or the file
// written anyway with its "write file" action.
class TKDPAGRVF : public kdtercers::tKDComptesErronisRemesaF {
    Q_OBJECT
public:
    explicit TKDPAGRVF(QObject* aOwner = nullptr);
    QString NomClasse() const override { return QStringLiteral("TKDPAGRVF"); }

protected:
    dal::Connection* ConnexioEnCurs() const override;
    void GravaEnCurs() override;
};

// The summary shown once a file is written, or why none was: the texts of the messages.
QString MissatgeResultatRemesaPagaments(const tKDRemesaPagaments& parRemesa, const QString& parNomFitxer);
