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
             *Documento = nullptr, *Fase = nullptr, *Medidas = nullptr, *Unidades = nullptr,
             *CantidadCajas = nullptr, *Cantidad = nullptr, *PrecioUnitario = nullptr;
    QLabel *DCuenta = nullptr, *DDocumento = nullptr, *LFase = nullptr, *LMedidas = nullptr, *LUnidades = nullptr,
           *LCantidad = nullptr;

    tERCPosicio fPosicio = poData;
    std::optional<qint64> vSeccion;
    int vAlmacen = 0;
    Money vPrecioUnitario;
    Money vUnidadesCaja;
    // The article's section quantity formula, kept only while measures and units are shown.
    QString vFormulaCantidad;
    // The article's section purchase price factor (S_FOCPUNIT): the price proposed and a price
    // typed go under it.
    QString vFormulaFactorPrecio;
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
    // F3 in the article (or its description) and account fields: the articles' or customers'
    // search; the pick is confirmed in its field as if typed.
    void BuscaArticle();
    void BuscaCompte();
    // Measures and units are asked only when the line variables are calculation formulas.
    bool Formules() const;
    void BotoFINClick();
    void BotoINIClick();

protected:
    void FormCreate() override;
    // Messages and beeps (overridden by the tests).
    virtual void Avisa(const QString& parTexte);
    virtual void Beep();
    // Opens the search of open documents; true with the number and description chosen.
    virtual bool MostraCerca(qint64 parCompte, QString& parDocument, QString& parDescripcio);
    // Opens the search of a table (its dictionary index) from parValor; the reply, the pick in parValor.
    virtual qint64 ObreCerca(int parCodi, QString& parValor);

private:
    // Shows a price the dialog set (proposed, or typed and put under the factor).
    void MostraPreu(Money parPreu);
    // The price as the dialog last showed it: only a price typed since goes under the factor, so
    // leaving the field again never applies it twice.
    std::optional<Money> fPreuMostrat;
    void NetejaCompte();
    void Entra(tERCPosicio parPosicio);
    void BuscaTaula(tZ72Edit* parCamp, const QString& parTaula);
    // The description field opened at its "_".
    void ObreDescripcio();
    // The quantity from measures and units under the article's formula.
    void QuantitatDeMides();
    void ActivaMides(bool parActiu);
    bool Caixes() const;
    bool Tracabilitat() const;
};

// Opens the quick entry over the caller's caption.
void MostraEntradaRapidaConsums(const QString& parCaption);
