#pragma once
#include "KD.Mestres.Formulari.h"
#include "Z72.Finestres.MantenimentR.h"
#include "Z72.Finestres.MantenimentR_B.h"

class tZ72CheckBox;
class tZ72ComboBox;
class tZ72Descripcio;
class tZ72Preg;

inline constexpr int OperacioPromocions = 21017;

// The back end of the promotions: the table KDPRM. A saved row holds only the code field of its
// scope (article, section or department); the check box stores "S" or "N".
class tKDPOMF_B : public TZ72MANTRF_B {
    Q_OBJECT
public:
    explicit tKDPOMF_B(QObject* aOwner = nullptr);
    void ObraTaules() override;
    void fActualitzaDeValorsEditorsACampsTaula(const tZ72LlistaObjectes& parLlistaObj,
                                               tZ72Taula* parTaula = nullptr) override;
    void CarregaEditorsDeCampsTaula(const tZ72LlistaObjectes& parLlistaObj, tZ72Taula* parTaula = nullptr) override;

    // The article the typed text names (code, supplier reference...), as its KDART row; empty
    // when none, or when its code is empty or "0".
    QVariantMap ValidaCodiArticle(const QString& parArticle);
    // The section of a number (of number x 100 for a department); empty when none.
    QVariantMap ValidaNumeroSeccioDepartament(const QString& parNumero, bool parEsDepartament);
};

// The promotions window: a named special price, discount or free quantity for an article, a
// section or a department, limited by dates, quantities, prices, customer group, salesman and
// supplier. The code editor follows the chosen scope; the bounds are cross-checked before saving.
class TKDPOMF : public TZ72MANTRF {
    Q_OBJECT
public:
    TKDPOMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    tZ72ComboBox* Ambit = nullptr;
    tZ72Edit* Codigo_Numero = nullptr;
    tZ72Descripcio* DescPromo = nullptr;
    tZ72Descripcio* P_VENTA[3] = {};
    tZ72Descripcio* DTO2 = nullptr;
    tZ72CheckBox* CBConfirmacio = nullptr;
    // Salesman (KDVEN) and supplier (KDPRO) prompts; their files are opened with F2.
    tZ72Preg* Venedor = nullptr;
    tZ72Preg* Proveidor = nullptr;

    tKDPOMF_B* BackEndPromocions() const;
    // The scope chosen ("A", "S", "D"; "A" when none).
    QString AmbitTriat() const;
    // Rebinds the code editor to the scope's field (its text emptied) when it is bound elsewhere.
    void AmbitChange();
    // Checks the code for the scope; may rewrite it to the article's own code.
    bool Codigo_NumeroValida(QString& parValor, bool parMostrarMissatges);

    void BotoFINClick() override;
    // Every save (the end key, the confirm button, a move, closing) checks the code for the
    // scope and the bounds; a refusal keeps what was typed and focuses the field at fault.
    bool ComprovaRegistre() override;
    // F2 opens the file the focused field refers to (its linked operation).
    void BotoF4Click() override;
    // On a shown promotion: modify, starting at the scope rather than at the name.
    void BotoINIClick() override;
    // Backspace on the scope while creating clicks INI (when enabled), which gives the creation up.
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    // The options with which the shown promotion is printed through the promotions list.
    tZ72Opcions OpcionsLlistaPromocio(bool parDirecta) const;
    void PosaTotEnBlanc() override;
    void NotificacioLecturaRegistre() override;
    void CarregaLlistaObjectes() override;
    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    // Opens the tables; prices take the company's price decimals, quantities its quantity decimals.
    void ObraTaules() override;

protected:
    void FormCreate() override;
    void ColocaControls() override;
    // Shows an information or warning message (overridden by the tests).
    virtual void Avisa(int parIdTexte);

private:
    void ImprimeixPromocio(bool parDirecta);
    void BuidaDescripcionsPromocio();
    void OmpleDescripcions();
    tZ72Edit* Editor(const char* parNom) const;
    tKDCampsFormulari fCamps;
};

extern TKDPOMF* KDPOMF;
// Opens (or brings forward) the promotions window.
void MostraPromocions();
