#pragma once
// The touch payment frame: the total, two collected amounts each in a payment method picked on
// the window's payment-method panel, their euro value, the change or what is still owed,
// rounding or pending, then the collection through the devices and the posting.
#include "VQ.Operacions.TPT.Abstracte.Frame.h"
#include "VQ.Operacions.TPT.Cobrament.Calcul.h"

#include <QLineEdit>
#include <functional>
#include <memory>

class TVQFrameTPTCobrament : public TVQFrameTPT {
    Q_OBJECT
public:
    explicit TVQFrameTPTCobrament(TVQTPT* parFinestra);
    ~TVQFrameTPTCobrament() override;

    QLabel *LTotal = nullptr, *TotalEuros = nullptr, *LMonedaTotal = nullptr;
    QLabel *LImportCobrat1 = nullptr, *LMonedaCobrat1 = nullptr, *ImportCobrat1Euros = nullptr;
    QLabel *LImportCobrat2 = nullptr, *LMonedaCobrat2 = nullptr, *ImportCobrat2Euros = nullptr;
    QLineEdit *ImportCobrat1 = nullptr, *ImportCobrat2 = nullptr;
    QLabel *TotalCobratEuros = nullptr, *LCanvi = nullptr, *Canvi = nullptr;

    // The frame's texts by id, with its own words where the catalogue has none.
    static QString Texte(int parId);
    tpt::tCobramentTPT& Calcul() { return *fCalcul; }
    bool fNoTenirEnComptaFinsRETURN = false;
    bool CancelarActivat() const;

    // Inside the split bill: the document is that side's; when the payment ends (paid or not)
    // this is told in place of reloading the sale window.
    std::function<void(bool parCobrat)> OnAcabat;
    // The table and diners the document is posted with (the sale window's fields by default).
    int Taula = 0, Persones = 0;
    // Told after every change of position (the split bill mirrors the window's buttons).
    std::function<void()> OnPosicio;

    bool RebClickBotoDeTPT(tZ72BotoTPT* parBoto) override;
    bool RebClickMitjaCobramentDeTPT() override;
    void OnEnterWinControls(QWidget* parSender) override;
    void PosaPosicio(QWidget* parSender) override;
    // The frame's default button took the focus.
    void BotoNILEnter();
    // Moves the focus to the line and sets the frame's position with it (none: the default button).
    void Enfoca(QWidget* parControl);
    // The amount lines in focus order; the default button comes after them.
    QList<QWidget*> Camps() const { return {ImportCobrat1, ImportCobrat2}; }
    void EnfocaCampAnterior();
    void EnfocaCampSeguent();

    // The actions behind the window's buttons (the split bill calls them from its own).
    void Accepta(bool parFIN);
    void Arrodoniment();
    void Pendent();
    void Desfes();
    void Cancela();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void RecalculaImports();
    void MostraImports();
    void ProposaImport(int parLinia);
    void VesAlFinal();
    void Completa(bool parFIN);
    bool MitjaFidelitzacio() const;
    void ClickMitjaCobrament();
    int Linia(QWidget* w) const { return w == ImportCobrat1 ? 0 : (w == ImportCobrat2 ? 1 : -1); }
    QLineEdit* Edit(int i) const { return i == 0 ? ImportCobrat1 : ImportCobrat2; }
    QLabel* LMoneda(int i) const { return i == 0 ? LMonedaCobrat1 : LMonedaCobrat2; }

    std::unique_ptr<tpt::tCobramentTPT> fCalcul;
    bool fProcessant = false;
};
