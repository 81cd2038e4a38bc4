#pragma once
// The expression and condition builder: tables and fields, the caller's parameters, the evaluator's
// functions and the SQL functions, put one at a time into the expression, which is checked as it changes;
// an SQL text can be test-run.
#include "Z72.Finestres.TractamentEspecial.h"

#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class tZ72ComboBox;
class tZ72Label;
class tZ72StringGrid;
class tZ72ConstructorExpressions_B;
struct tZ72FilaConstructor;

class TZ72ConstructorExpressionsF : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    TZ72ConstructorExpressionsF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TZ72ConstructorExpressionsF() override;

    QTabWidget* PageControl = nullptr;
    QWidget* TabTaulesiCamps = nullptr;
    QWidget* TabParametres = nullptr;
    QWidget* TabFuncions = nullptr;
    QWidget* TabFuncionsSQL = nullptr;
    tZ72ComboBox* ComboTaula = nullptr;
    tZ72ComboBox* ComboFamiliaFuncions = nullptr;
    tZ72ComboBox* ComboFamiliaFuncionsSQL = nullptr;
    tZ72StringGrid* ReixaTaulesiCamps = nullptr;
    tZ72StringGrid* ReixaParametres = nullptr;
    tZ72StringGrid* ReixaFuncions = nullptr;
    tZ72StringGrid* ReixaFuncionsSQL = nullptr;
    tZ72Label* LExpressio = nullptr;
    // The expression: one line, or several in the SQL mode.
    QLineEdit* EExpressio = nullptr;
    QPlainTextEdit* EExpressioSQL = nullptr;
    std::unique_ptr<tZ72ConstructorExpressions_B> B;

    // The expression's text, its selection, and the caret.
    QString TextExpressio() const;
    void PosaTextExpressio(const QString& parText, int parCursor);
    bool ExpressioCorrecta() const { return fCorrecta; }

    void ComboTaulaChange();
    void ComboFamiliaFuncionsChange();
    void ComboFamiliaFuncionsSQLChange();
    void EExpressioChange();
    void Boto2LinAClick();
    void BotoF4Click();
    void BotoINIClick();
    void BotoFINClick();
    void BotoINTClick();
    void ReixesCellDblClick(tZ72StringGrid* parReixa);
    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void AplicaModificacions(const tModificacionsAFerAControls& parModificacions) override;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

protected:
    void FormCreate() override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void OmpleReixa(tZ72StringGrid* parReixa, const QList<tZ72FilaConstructor>& parFiles);
    tZ72StringGrid* ReixaVisible() const;
    QString ItemActual() const;
    void TornaAlEdit();
    bool fCorrecta = true;
    QList<QList<tZ72FilaConstructor>> fFiles;  // the rows each grid shows, by tab
};

// Shows the builder modally with in/out options (the framework's hook for every caller).
int MostraConstructorExpressionsF(int parCodi, tZ72Opcions& parOpcions);
