#pragma once
// The document print dialog: which format of the document's format group prints a sales or
// purchase document, who it is for and what it is; the chosen format and the printer's paper bin
// go to the document printing.
#include "KD.Operacions.Vendes.Impressio.h"

class TKDVEFXF : public tKDVECLImpressio {
    Q_OBJECT
public:
    explicit TKDVEFXF(QObject* aOwner = nullptr) : tKDVECLImpressio(aOwner) {}
    QString NomClasse() const override { return QStringLiteral("TKDVEFXF"); }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    void ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& parDesti, tZ72Opcions& parOpcions, tZ72Printer* parImpressora,
                                     QIODevice* parStreamDesti, dal::Connection* parConnection,
                                     QPainter* parCanvas) override;
};

namespace kdvefx {
// The document number shown in the title: series and "/" for invoices, then the number to show
// or the number.
QString TextNumeroDocument(const QString& parCanal, const QString& parSerie, const QString& parNumeroaMostrar,
                           const QString& parNumero);
// Whether a format answer names a format: a listed code, "M" (a master) or "F" (a user's
// format) and more.
bool EsCodiFormat(const QString& parCodi);
// The masters of a format group the program holds, as format codes ("M" + the group's letters +
// the number): the user's master choice first, then number 01.
QStringList MastersDelGrup(const QString& parGrup, const QString& parEleccioUsuari);
// The format answer as the print run takes it: a code beginning "F" unchanged, any other
// Programa2 + "_FMT_" + the code without its first character.
QString FormatForcat(const QString& parCodi, const QString& parPrograma2);
// The message of a run without a format (a group with none).
QString TextSenseFormats(const QString& parGrup);
}  // namespace kdvefx

// Opens the dialog with the document's options (operation and help of the caller's window);
// answers the modal result.
int MostraImpressioDocument(const tZ72Opcions& parOpcions, int parOperacio, int parAjuda);

// The invoice print dialog of the framework printer (installed once at start).
void InstallaDialegImpressioDocuments();
