#pragma once
#include "KD.Operacions.Vendes.Importacio.h"
#include "Z72.Finestres.TractamentEspecial.h"

#include <functional>

class QCheckBox;
class TKDVECL;
class tZ72StringGrid;

// "Importar Documento": lines for the open document window taken from the party's earlier
// documents, from the supplier's articles under minimum stock or from the customer's sales
// history. Options in: "EstatCompraVenda", "NumClientProveidor", "TipusDocument", "Serie",
// "NumDoc", "TipusFinestraInsert", "ImportarDocAutomaticament". Confirmed, the selected rows go
// into the document window's grid (and, for earlier documents, are consumed in their own
// documents in one transaction).
class TKDVECL5F : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    TKDVECL5F(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    // Opens the window on the document window (or imports at once with
    // parImportarDocAutomaticament); false when it was closed without importing.
    static bool InsertaDocument(TKDVECL* parFinestraPrincipal, kdvecl::tVECLTipusFinestraInsert parTipusFinestraInsert,
                                tEstatCompraVenda parEstatCompraVenda, int parNumClientProveidor,
                                tTipusDocument parTipusDocument, const QString& parSerie, const QString& parNumDoc,
                                bool parImportarDocAutomaticament);
    // Tests look at the window before it is shown.
    static inline std::function<void(TKDVECL5F*)> OnAbansDeMostrar;

    tZ72StringGrid* ReixaDoc = nullptr;
    QCheckBox* CBIncorporarPartides = nullptr;

    TKDVECL* FinestraVECL = nullptr;
    tEstatCompraVenda EstatCompraVenda = eVenda;
    int NumClientProveidor = 0;
    tTipusDocument TipusDocument = eFactura;
    kdvecl::tVECLTipusFinestraInsert TipusFinestraInsert = kdvecl::tfi_InsertaDocuments;
    QString FSerie, FSerieDocumentsAImportar, NumDoc;
    bool ProcesImportDocAutomatic = false;
    kdvecl::tVECL5ConfColumnesaReixa ConfCol5;
    QList<kdvecl::tKDFilaImport> Files;

    // Lists the rows of the kind; the message id when there is nothing (0 when there is).
    int CarregaLinies();
    // The select button: toggles the current row group (parDocument: the whole document).
    void Boto2LinAClick(bool parDocument);
    // Confirm: imports and closes with OK; a failed import says why and keeps the window.
    void BotoINTClick();
    bool Importa();
    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void OmpleReixa();

protected:
    void FormCreate() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    kdvecl::tKDParametresImport Parametres() const;
    kdvecl::tKDCapcaleraImport Capcalera() const;
    std::unique_ptr<kdvecl::tKDSeleccioImport> fSeleccio;
    kdvecl::tKDParametresImport fParametres;
    kdvecl::tKDCapcaleraImport fCapcalera;
};
