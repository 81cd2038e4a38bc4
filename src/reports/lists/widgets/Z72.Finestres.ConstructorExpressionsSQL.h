#pragma once
// The SQL test-run window: one SELECT of the expression builder run against the company database, its
// result shown a hundred rows a page.
#include "Z72.Finestres.TractamentEspecial.h"

#include <memory>

class tZ72Label;
class tZ72StringGrid;
class tZ72ConsultaProvaSQL;
namespace dal {
class Connection;
}

class TZ72ConstructorExpressionsExecutaSQL : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    TZ72ConstructorExpressionsExecutaSQL(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TZ72ConstructorExpressionsExecutaSQL() override;

    tZ72Label* LMostrandoPagina = nullptr;
    tZ72Label* LPagina = nullptr;
    tZ72StringGrid* ReixaResultat = nullptr;
    std::unique_ptr<tZ72ConsultaProvaSQL> Query;
    QStringList Titols;

    int PaginaResultat() const;
    // Opens the statement on the connection; false with the server's message.
    bool Obre(dal::Connection& parConnexio, const QString& parSQL, QString& parError);
    void BotoANTERIORClick();
    void BotoSEGUENTClick();
    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;

    // Shows the result of vSQL modally, or the error message; parPosicioError: where the server put the
    // error (0 when its message does not say). The statement runs on the company connection.
    static void Mostra(const QString& vSQL, int& parPosicioError);
    // The same on a given connection (the builder's connection to another database).
    static void Mostra(dal::Connection& parConnexio, const QString& vSQL, int& parPosicioError);

protected:
    void FormCreate() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void MostraPagina(const QList<QStringList>& parFiles);
    // Tells the user the server's message when the rows of the page shown stopped on an error.
    void AvisaErrorLectura();
};

// Tests see the window before its modal loop (and may close it); empty: nothing.
extern std::function<void(TZ72ConstructorExpressionsExecutaSQL&)> OnMostraExecutaSQL;
