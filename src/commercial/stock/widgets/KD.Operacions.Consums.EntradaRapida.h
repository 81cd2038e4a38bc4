#pragma once
#include "KD.Consums.EntradaRapida.h"
#include "Z72.Finestres.TractamentEspecial.h"

class QLabel;
class tZ72Edit;

// The quick entry of consumptions ("Gestión de Consumos" / "Entrada Rápida"): one article booked
// line after line to many accounts and documents with the keyboard alone. Each confirmed line is
// written at once (see GravaLiniaRapida); the date, article, description and price stay for the
// next line, the account fields are cleared and the focus goes back to the account.
class TKDFAIC1F : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    TKDFAIC1F(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    enum tERCPosicio { poData, poArticle, poDescripcioArticle, poClient, poDocument, poFase, poMides, poUnitats,
                       poQuantitatsCaixes, poQuantitat, poPreuUnitari, poBotons };

    tZ72Edit *Fecha = nullptr, *Articulo = nullptr, *DescripcionArticulo = nullptr, *Cuenta = nullptr,
             *Documento = nullptr, *Fase = nullptr, *CantidadCajas = nullptr, *Cantidad = nullptr,
             *PrecioUnitario = nullptr;
    QLabel *DCuenta = nullptr, *DDocumento = nullptr, *LFase = nullptr, *LCantidad = nullptr;

    tERCPosicio fPosicio = poData;
    std::optional<qint64> vSeccion;
    int vAlmacen = 0;
    Money vPrecioUnitario;
    Money vUnidadesCaja;
    // Lines written since the dialog opened, with the internal number each went to.
    QList<qint64> DocumentsGravats;

    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    // Validates the field of that position as leaving it does; false keeps the user there.
    bool ValidaCamp(tERCPosicio parPosicio, bool parMissatges = true);
    // The confirm button: checks the line, writes it and clears the account fields.
    bool Confirma();
    // FIN in the document field: the account's next number.
    void ProposaDocument();
    // F3 in the document field: the account's open documents.
    void BuscaDocument();
    void BotoFINClick();
    void BotoINIClick();

protected:
    void FormCreate() override;
    // Messages and beeps (overridden by the tests).
    virtual void Avisa(const QString& parTexte);
    virtual void Beep();
    // Opens the search of open documents; true with the number and description chosen.
    virtual bool MostraCerca(qint64 parCompte, QString& parDocument, QString& parDescripcio);

private:
    void NetejaCompte();
    void Entra(tERCPosicio parPosicio);
    bool Caixes() const;
    bool Tracabilitat() const;
};

// Opens the quick entry over the caller's caption.
void MostraEntradaRapidaConsums(const QString& parCaption);
