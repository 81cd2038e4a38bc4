#pragma once
// The fiscal report group of the report-list window behind Informes > "Fiscalidad", with its one
// fixed report, the VAT book of issued invoices.
#include "Z72.FinestresDef.Llistats.h"
#include "Z72.LlistesDef.h"

// The VAT book of issued invoices: its questions, the date it proposes for a series, its mode and
// format, and the report's preparation.
class TKDDVIVF : public tZ72LISRDef {
    Q_OBJECT
public:
    explicit TKDDVIVF(QObject* aOwner = nullptr) : tZ72LISRDef(aOwner) {}
    QString NomClasse() const override { return QStringLiteral("TKDDVIVF"); }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    bool NotificacioCanviPregunta(QWidget* parControl, tZ72DadesDeThread* parThread, QString& parMissatge,
                                  tZ72Opcions& parCanvis, const tZ72Opcions& parRespostes) override;
    void ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& parDesti, tZ72Opcions& parOpcions, tZ72Printer* parImpressora,
                                     QIODevice* parStreamDesti, dal::Connection* parConnection, QPainter* parCanvas) override;
    bool Previ(tLLComponent& parComponent) override;
};

class TKDFiscalidadInformesDEFF : public tZ72LlistDEFF {
    Q_OBJECT
public:
    explicit TKDFiscalidadInformesDEFF(QObject* aOwner = nullptr) : tZ72LlistDEFF(aOwner) {}
    tZ72PropietatsGrupLlistes DefineixPropietatsGrupLlistes() override;
    tZ72ArrayDefLlistesFixes DefineixArrayLlistesFixes() override;
};

// Operation code of the fiscal reports' menu item, and the colour of its titles.
inline constexpr int OperacioInformesFiscalitat = 21090;
inline constexpr int ColorInformesFiscalitat = 0x800080;

void RegistraInformesFiscalitat();
void MostraInformesFiscalitat();
tZ72ClasseLlistDEFF ClasseInformesFiscalitat();
