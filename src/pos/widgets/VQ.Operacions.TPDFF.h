#pragma once
// The keyboard split-bill window: a table's billed document on the left and a second bill on the
// right, each with its grid, document number, total and buttons. All behaviour lives in the
// split engine (tVQTPC_Dividir); the window shows the engine's sides, routes keys, clicks and
// mouse to it and closes with its result. Opened by the keyboard sale window with its document
// model in the option "Dades" (a tVQTPC_Dades*); closing saves what is still modified.
#include "VQ.Operacions.TPC.Dividir.h"
#include "Z72.Finestres.h"

#include <QWidget>
#include <array>
#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class tZ72StringGrid;

// An amount painted in the window's font (a figure on show, not a caption).
class tVQImportPintat : public QWidget {
public:
    explicit tVQImportPintat(QWidget* parPare, Qt::Alignment parAlineacio);
    QString text() const { return fText; }
    void setText(const QString& parText);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString fText;
    Qt::Alignment fAlineacio;
};

class TVQTPDFF : public TZ72FinestraF {
    Q_OBJECT
public:
    TVQTPDFF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TVQTPDFF() override;

    // The controls of one side (left: index 0, right: index 1).
    struct tCostat {
        QFrame* Panell = nullptr;
        QLabel* LDoc = nullptr;
        QLabel* DDoc = nullptr;
        QPushButton* BDocAnterior = nullptr;
        QPushButton* BDocSeguent = nullptr;
        QLabel* Capcalera = nullptr;
        tZ72StringGrid* Matriu = nullptr;
        QPushButton* BAnterior = nullptr;
        QPushButton* BSeguent = nullptr;
        QLabel* LTotal = nullptr;
        tVQImportPintat* ImportTotal = nullptr;
        tVQImportPintat* ImportTotalDecimals = nullptr;
        QPushButton* Boto2LinA = nullptr;  // pay
        QPushButton* Boto2LinB = nullptr;  // new bill (right only)
        QPushButton* BotoFIN = nullptr;    // print the invoice
        QPushButton* BotoINT = nullptr;    // accept (right only)
    };
    QLabel* Titol = nullptr;
    std::array<tCostat, 2> Costats;

    tVQTPC_Dividir& DadesDiv() { return *fDiv; }
    // The side whose grid has the focus (left when neither has).
    tEsquerraDreta CostatEnfocat() const;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void done(int r) override;

protected:
    void FormCreate() override;
    void resizeEvent(QResizeEvent* e) override;
    // The touch split window puts its own buttons in place of the keyboard ones.
    virtual void AssignaControlsADividir();
    virtual void MostraCostat(tEsquerraDreta s);
    virtual void SituaPanellsReixeta();

private:
    void CreaCostat(tEsquerraDreta s);
    void MatriuCellSelect(tEsquerraDreta s);
    void AcceptaSiCal();
    int Cobra(tEsquerraDreta s);

    std::unique_ptr<tVQTPC_Dividir> fDiv;
    bool fOmplint = false;
    double fEscala = 1.0;  // the columns' share of their design widths
    bool fTancat = false;
};
