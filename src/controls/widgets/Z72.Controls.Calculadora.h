#pragma once
#include "Z72.Util.Money.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QToolButton;

// Small modal desk calculator with a paper tape, on fixed-point values. Number and money
// edits open it with "+" and take the result back; it remembers its place on the screen.
class TZ72Calculadora : public QDialog {
    Q_OBJECT
public:
    explicit TZ72Calculadora(QWidget* parent = nullptr);

    // Runs the calculator on value; the shown result when closed with OK, value otherwise.
    // Without a field to take the result (RetornaResultat false: opened from the menu), "="
    // after a result leaves it on the display instead of closing.
    static Money MostraCalculadora(int Decimals, const QString& Moneda, Money value, bool RetornaResultat = true);

    // "=" after a result closes the calculator with it (a field waits for it).
    bool RetornaResultat = true;

    // Handles one key as typed (digits, separator, operators, "=", "%", Enter, Esc, C, A).
    void GestioCaracter(QChar key);
    // Starts from value as if it had been typed.
    void PosaValor(Money value);

    QString StrDisplay() const { return fStrDisplay; }
    QString TextDisplay() const;
    QStringList Paper() const;
    Money Resultat() const { return Money::fromUnits(fResultat); }
    // The value of the display (0 when it is no number).
    Money ValorDisplay() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;

private:
    void TBotoClick(int tag);
    void AfegirCarDisplay(QChar c);
    void TreureCarDisplay();
    void ClearDisplay();
    void ClearAll();
    void TractarOperacio(QChar op);
    void Calcular(QChar op);
    void ResultatFinal(QChar key);
    void FormatarDisplay();
    void VerifOverflow();
    void DispBoxInTop();
    void afegeixPaper(const QString& linia);
    QString liniaDisplay() const;
    void posaError();
    void recordaPosicio();

    QChar Operador;
    QString fStrDisplay;
    qint64 fResultat = 0;
    int Status = 0;
    QChar SeparadorDecimal;

    QListWidget* TListBoxPaper = nullptr;
    QLabel* TLabelDisplay = nullptr;
};
