#pragma once
// The customer frames of the touch sale window: the document's customer (number, name, address,
// discounts, payment, document kind), a new customer created with the next free number, and the
// customer search.
#include "VQ.Operacions.TPT.Abstracte.Frame.h"
#include "VQ.Operacions.TPT.Clients.Dades.h"

#include <QStringList>

class QComboBox;
class QLineEdit;
class QTableWidget;

class tVQFrameTPTClient : public TVQFrameTPT {
    Q_OBJECT
public:
    explicit tVQFrameTPTClient(TVQTPT* parFinestra, bool parCarrega = true);

    QLineEdit *NumClient = nullptr, *NomClient = nullptr, *DomiciliClient = nullptr, *LocalitatClient = nullptr,
              *TelefonClient = nullptr, *NifClient = nullptr, *Dto = nullptr, *DtoPP = nullptr, *Remesa = nullptr,
              *FormaCobro = nullptr;
    QComboBox *Idioma = nullptr, *TipusDocument = nullptr;

    bool RebClickBotoDeTPT(tZ72BotoTPT* parBoto) override;
    void PosaPosicio(QWidget* parSender) override;
    virtual void CarregaDadesClient();
    // Applies the data to the document and saves it; false (after telling) when it failed.
    virtual bool GuardaDadesClient();
    // Validates the number typed: fills the fields from the customer, false when refused.
    bool ValidaNumClient(bool parMissatges = true);
    // Accept in the foot.
    virtual void Accepta();

protected:
    void PosaTipusDocument(int parTipus, bool parBloquejat, const QString& parSerie);
    void OmpleIdiomes(int parIdioma);
    int IdiomaSeleccionat() const;
    void Missatge(const QString& parText, int parTipus = 2);
    QString fTextNumAlEntrar, fTextTelefonAlEntrar;
};

class tVQFrameTPTClientNou : public tVQFrameTPTClient {
    Q_OBJECT
public:
    explicit tVQFrameTPTClientNou(TVQTPT* parFinestra);
    void PosaPosicio(QWidget* parSender) override;
    void CarregaDadesClient() override;
    bool GuardaDadesClient() override;
    void Accepta() override;
    // Creates the row of a new customer numbered parNumero with the table's predefined values
    // (tests and other workstations use it too).
    static bool CreaFilaClient(int parNumero, QString& parError);
    int NumeroCreat = -1;
};

class TVQFrameTPTClientBuscar : public TVQFrameTPT {
    Q_OBJECT
public:
    explicit TVQFrameTPTClientBuscar(TVQTPT* parFinestra);

    QTableWidget* Reixa = nullptr;
    QStringList fLListaFieldNames;
    QList<QLineEdit*> EditsCerca;
    QPointer<QLineEdit> fUltimEditEnfocat;

    bool RebClickBotoDeTPT(tZ72BotoTPT* parBoto) override;
    void OnEnterWinControls(QWidget* parSender) override;
    void PosaPosicio(QWidget* parSender) override;
    // Reads the rows for the texts typed (at most 500).
    void Cerca();
    // The number of the current row, -1 when none.
    int NumeroActual() const;
    void Accepta();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void CarregaColumnes();
    void ColocaControls();
    bool fSemaforDinsEditChange = false;
};
