#pragma once
#include "KD.Operacions.Vendes.Importacio.h"
#include "Z72.Finestres.TractamentEspecial.h"

#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class TKDVECL;
class tZ72StringGrid;

// "Buscar Código o Descripción": the pattern the history search looks for.
class TKDVECL5FinestraBuscar : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    TKDVECL5FinestraBuscar(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    QLineEdit* Evalor = nullptr;
    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;

protected:
    void FormCreate() override;
};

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
    // Insert: the quantity of the current row opens for editing (lowering it splits the row).
    void BotoINSClick();
    // Validates a cell the user typed (the quantity; boxes to order in the history kind).
    bool ReixaDocValidaCell(int parCol, int parRow, QString& parText, bool parMostrarMissatges);
    // F3 in the history kind: ends an active search, or asks for a pattern and searches forward.
    void BotoF3Click();
    // Moves to the next (or previous) row whose code or description matches the pattern; false
    // (and message 39223 when parAvisa) when none does.
    bool Cerca(bool parEndavant, bool parAvisa = true);
    bool fEstaCercantArticlePreComanda = false;
    QString fPatroCercaArticlePreComanda;
    // Tests answer the search dialog (nullopt: cancelled) instead of showing it.
    static inline std::function<std::optional<QString>()> OnDemanaPatro;
    // The user-field values of the listed origin documents.
    QList<kdvecl::tKDExtrasImport> ValorsCampsAfegits;

protected:
    void FormCreate() override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* parObjecte, QEvent* parEvent) override;

private:
    int IdColumna(int parCol) const;
    void ModeFiles();
    void PreuLiniaNova(int parFila, bool parVenda);
    bool fEditantQuantitat = false;
    bool fPartidesAplica = false;
    kdvecl::tKDParametresImport Parametres() const;
    kdvecl::tKDCapcaleraImport Capcalera() const;
    std::unique_ptr<kdvecl::tKDSeleccioImport> fSeleccio;
    kdvecl::tKDParametresImport fParametres;
    kdvecl::tKDCapcaleraImport fCapcalera;
};
