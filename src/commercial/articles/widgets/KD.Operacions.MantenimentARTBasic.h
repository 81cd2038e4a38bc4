#pragma once
#include "Z72.Finestres.MantenimentR.h"

class tKDARMF_B;
class tZ72Edit;
class tZ72Label;

// Operation code of the articles window (rights, caption, help).
inline constexpr int OperacioArticles = 21016;

// The articles window on the framework's record window: the article's main fields over the
// article back end. A code typed as an EAN with "*" in place of its check digit gets the digit;
// a code that is another article's code, reference, additional code or manufacturing number is
// refused. Moves, saves, copies (Insert, with the descriptions and the recipe) and deletes (with
// every satellite row) are the back end's.
class TKDARMFBasicF : public TZ72MANTRF {
    Q_OBJECT
public:
    TKDARMFBasicF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    tZ72Label* LabelRefProv = nullptr;
    tZ72Edit* RefProv = nullptr;
    tZ72Label* LabelSeccio = nullptr;
    tZ72Edit* Seccio = nullptr;
    tZ72Label* LabelPCompra = nullptr;
    tZ72Edit* PCompra = nullptr;
    tZ72Label* LabelPVenda1 = nullptr;
    tZ72Edit* PVenda1 = nullptr;

    tKDARMF_B* DadesArticle() const;
    bool CodiKeyDown(int parKey) override;

protected:
    void FormCreate() override;
    void CarregaIdioma() override;
};

// The open articles window, null when closed.
extern TKDARMFBasicF* KDARMFBasicF;

// Opens the article window (TKDARMF) inside the main window (or brings the open one forward); with a
// code, on that article.
void MostraFinestraArticles(const QString& parCodi = QString());
