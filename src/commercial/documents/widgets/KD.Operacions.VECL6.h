#pragma once
#include "Z72.Finestres.h"

class QLabel;
class tZ72BotoLlarg;
class tZ72Descripcio;

// The credit situation of a customer or supplier, shown as a warning when a party goes over its
// credit limit: yearly turnover (or purchases), credit granted, risk (or pending balance) and,
// for customers, the unpaid amount. It only reads; Aceptar or Esc closes it.
//
// Options: "Tipus" 0 supplier ("NumeroProveidor"), 1 and 3 customer of a document or of the point
// of sale, 2 customer of a work order ("NumeroClient"); any other kind shows nothing.
class TKDVECL6 : public TZ72FinestraF {
    Q_OBJECT
public:
    TKDVECL6(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TKDVECL6() override;

    QLabel* Titol = nullptr;
    QLabel* LFacturacionAnual = nullptr;
    QLabel* LCompraAnual = nullptr;
    tZ72Descripcio* Anual = nullptr;
    QLabel* LCreditoConcedido = nullptr;
    tZ72Descripcio* CreditoConcedido = nullptr;
    QLabel* LRiesgo = nullptr;
    tZ72Descripcio* Riesgo = nullptr;
    QLabel* LImporteImpagado = nullptr;
    tZ72Descripcio* ImporteImpagado = nullptr;
    tZ72BotoLlarg* Aceptar = nullptr;

    // The operation whose icon the window shows (by kind; the opener's for kind 3).
    int OperacioIcona = 0;
    // The colour of the title (0x00BBGGRR).
    quint32 ColorTitol = 0;

    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void AceptarClick();

protected:
    void FormCreate() override;

private:
    int fOperacio = 0;
};

// An amount as the window shows it: width 13, thousands separators, the company's money decimals.
QString FormataImportInformacio(const QVariant& parValor, int parDecimals);

// Opens the information window modally for a party: kind as in TKDVECL6, the party's number,
// the operation the caller runs (the icon of kind 3).
void MostraInformacioClientProveidor(int parTipus, int parNumero, int parOperacio);
