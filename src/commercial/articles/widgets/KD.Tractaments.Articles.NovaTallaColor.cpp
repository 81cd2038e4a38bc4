/*
 * Asks for one new size or colour code for an article and links a window's grid to the size and
 * colour services that work on plain tables. The constructor reads the present values from the
 * options and builds the edit, FormCreate fills in the captions and article data, and BotoINTClick
 * writes the accepted text back into the same options before closing. The two small subclasses
 * give only option names, titles and labels. The grid functions at the end copy the grid into a
 * table, call the service of the same name, and bring back its size or its whole content.
 */
#include "KD.Tractaments.Articles.NovaTallaColor.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.TipusDada.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.System.h"

#include <QApplication>
#include <QLabel>

namespace {

// Brown, the colour of the article tools.
constexpr TColor kColorMarc = 16512;
constexpr int kTextArticle = 33304;
constexpr int kTextAcceptar = 5024;
constexpr int kImatgeAcceptar = 41;

// Null when the global object does not exist yet; the services below then receive that null as
// their context.
tZ72DadesDeThread* Principal()
{
    return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
}

// Replaces the whole grid. The size is set before the cells so that each index written exists, and
// the update bracket must be closed on every path out.
void CopiaAReixa(const tKDReixaTallesColors& parTaula, tZ72StringGrid* parGrid)
{
    parGrid->BeginUpdate();
    parGrid->SetColCount(parTaula.ColCount());
    parGrid->SetRowCount(parTaula.RowCount());
    for (int r = 0; r < parTaula.RowCount(); ++r)
        for (int c = 0; c < parTaula.ColCount(); ++c)
            parGrid->SetCells(c, r, parTaula.Cells(c, r));
    parGrid->EndUpdate();
}

// The copy has the grid's current size and texts, so a service starts from what the window shows
// and not from an empty table.
tKDReixaTallesColors CopiaDeReixa(tZ72StringGrid* parGrid)
{
    tKDReixaTallesColors t;
    t.SetColCount(parGrid->ColCount());
    t.SetRowCount(parGrid->RowCount());
    for (int r = 0; r < parGrid->RowCount(); ++r)
        for (int c = 0; c < parGrid->ColCount(); ++c)
            t.SetCells(c, r, parGrid->Cells(c, r));
    return t;
}

}  // namespace

tKDDialegNovaTallaColor::tKDDialegNovaTallaColor(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions,
                                                 const char* parOpcioNombre, const char* parPrefix, const char* parOpcioNova,
                                                 int parTitol, const QString& parTitolDefecte, const QString& parNomEdit,
                                                 const QString& parEtiqueta)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions), fOpcioNova(QString::fromLatin1(parOpcioNova)), fTitol(parTitol),
      fTitolDefecte(parTitolDefecte)
{
    // A missing or non-numeric count gives 0 and so an empty list. With "NombreTalles" at 3 and
    // the prefix "Talla", the loop reads Talla0, Talla1 and Talla2; the caller must number from 0.
    const int n = Opcions.fBuscaValorOpcio(QString::fromLatin1(parOpcioNombre)).toInt();
    for (int i = 0; i < n; ++i)
        Presents.append(Opcions.fBuscaValorOpcio(QString::fromLatin1(parPrefix) + QString::number(i)).toString());

    NumeroDescripcio = new QWidget(this);
    NumeroDescripcio->setObjectName(QStringLiteral("NumeroDescripcio"));
    NumeroDescripcio->setGeometry(16, 46, 498, 48);
    NumeroDescripcio->setAutoFillBackground(true);
    Numero = new QLabel(NumeroDescripcio);
    Numero->setObjectName(QStringLiteral("Numero"));
    Numero->setGeometry(8, 4, 480, 20);
    Concepte = new QLabel(NumeroDescripcio);
    Concepte->setObjectName(QStringLiteral("Concepte"));
    Concepte->setGeometry(8, 24, 480, 20);
    Etiqueta = new QLabel(this);
    Etiqueta->setObjectName(QStringLiteral("Label") + parNomEdit);
    Etiqueta->setText(parEtiqueta);
    Etiqueta->setGeometry(16, 112, 160, 22);
    Valor = new tZ72Edit(this);
    Valor->setObjectName(parNomEdit);
    Valor->SetTipus(tCaracter);
    Valor->SetMaxLength(12);
    Valor->Longitud = 12;
    Valor->Majuscules = true;
    Valor->setGeometry(180, 110, 160, Valor->height());
    Etiqueta->setBuddy(Valor);
    // The lambda reads Presents at each check, so values added to the list after construction
    // count too. It captures this, so it must not outlive the dialog.
    Valor->OnValida = [this](tZ72Edit*, QString& parText, bool) { return NovaTallaColorValida(parText, Presents); };
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
}

void tKDDialegNovaTallaColor::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    resize(530, qMax(height(), 200));
    // A text that equals its own number means there is no translation: if 33313 comes back as
    // "33313", the default title is used.
    const QString titol = [&] {
        const QString t = DonaTextIdioma(fTitol);
        return t == QString::number(fTitol) ? fTitolDefecte : t;
    }();
    setWindowTitle(titol);
    Titol->setText(titol);
    QPalette p = Titol->palette();
    p.setColor(QPalette::WindowText, QColorDeTColor(kColorMarc));
    Titol->setPalette(p);
    NumeroDescripcio->setAttribute(Qt::WA_StyledBackground, true);
    NumeroDescripcio->setStyleSheet(QStringLiteral("QWidget#NumeroDescripcio { border: 1px solid %1; background: %2; }")
                                        .arg(QColorDeTColor(kColorMarc).name(), QColorDeTColor(DonaColorClar(kColorMarc)).name()));
    QFont font(QStringLiteral("DejaVu Sans Mono"), 10);
    font.setBold(true);
    Numero->setFont(font);
    Concepte->setFont(font);
    const QString article = DonaTextIdioma(kTextArticle);
    Numero->setText((article == QString::number(kTextArticle) ? QStringLiteral("Artículo") : article) + QStringLiteral("  ") +
                    Opcions.fBuscaValorOpcio(QStringLiteral("Codi")).toString());
    Concepte->setText(Opcions.fBuscaValorOpcio(QStringLiteral("Descripcio")).toString());
    Valor->setFocus();
    RefrescaBotonsSegonsPosicio();
}

void tKDDialegNovaTallaColor::PreparaModificacions(tModificacionsAFerAControls& parModificacions)
{
    // The base goes first, so that the settings below have the last word on each button.
    TZ72TRAREspecialF::PreparaModificacions(parModificacions);
    for (const auto c : {tBotoF2, tBotoF4, tBotoINS, tBotoSUP, tBotoINI, tBotoFIN})
        parModificacions[c].pVisible = false;
    parModificacions[tBotoF1].pVisible = true;
    parModificacions[tBotoF3].pVisible = true;
    parModificacions[tBotoF3].pEnabled = false;
    parModificacions[tBotoINT].pVisible = true;
    parModificacions[tBotoINT].pEnabled = true;
    // The BotoINT button becomes the accept button through this text and image; its click is
    // connected in the constructor.
    parModificacions[tBotoINT].pTag = kTextAcceptar;
    parModificacions[tBotoINT].pTipusImatge = kImatgeAcceptar;
    parModificacions[tBotoESC].pEnabled = true;
}

// The check is repeated here because the button must not depend on the edit having validated its
// text already. The trim serves only the empty test; the text goes out as it stands in the edit.
void tKDDialegNovaTallaColor::BotoINTClick()
{
    if (Valor->text().trimmed().isEmpty() || !NovaTallaColorValida(Valor->text(), Presents)) {
        QApplication::beep();
        Valor->setFocus();
        return;
    }
    // The value must be in the options before done, since the caller looks for it once the dialog
    // has closed with mrOk.
    Opcions.fPosaValorOpcio(fOpcioNova, Valor->text());
    done(mrOk);
}

// Reads NombreTalles and Talla0 onwards, and answers in NovaTalla.
TKDTCCRT::TKDTCCRT(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : tKDDialegNovaTallaColor(aOwner, parNumFinestra, parOpcions, "NombreTalles", "Talla", "NovaTalla", 33313,
                              QStringLiteral("Añadir nueva Talla a Artículo"), QStringLiteral("TallaArt"),
                              QStringLiteral("Código de la Talla"))
{
    setObjectName(QStringLiteral("KDTCCRT"));
}

// Reads NombreColors and Color0 onwards, and answers in NouColor.
TKDTCCRC::TKDTCCRC(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : tKDDialegNovaTallaColor(aOwner, parNumFinestra, parOpcions, "NombreColors", "Color", "NouColor", 33315,
                              QStringLiteral("Añadir nuevo Color a Artículo"), QStringLiteral("ColorArt"),
                              QStringLiteral("Código del Color"))
{
    setObjectName(QStringLiteral("KDTCCRC"));
}

// Only the table's size returns to the grid, and it can only grow: 5 columns against a table of 8
// become 8, while 10 stay 10. The grid's own cells are not rewritten; the lists carry the result.
void CarregaTallesColorsEmpresa(tZ72StringGrid* parGrid, QStringList& parTalles, QStringList& parColors)
{
    tKDReixaTallesColors t = CopiaDeReixa(parGrid);
    CarregaTallesColorsEmpresa(Principal(), t, parTalles, parColors);
    if (parGrid->ColCount() < t.ColCount())
        parGrid->SetColCount(t.ColCount());
    if (parGrid->RowCount() < t.RowCount())
        parGrid->SetRowCount(t.RowCount());
}

// On failure the grid is left untouched, because the service works on a copy that is written back
// only after success. The two lists go to the service by reference, so a caller must not count on
// them being unchanged after false.
bool OmpleReixaTallesColors(const QString& parBase, tZ72StringGrid* parGrid, QStringList& parTalles, bool parAvisaMassaLlarg,
                            int parLongitudMaxima, tKDValorCelaTallaColor parTipus, QStringList& parColors, QString* parError)
{
    tKDReixaTallesColors t = CopiaDeReixa(parGrid);
    if (!OmpleReixaTallesColors(Principal(), parBase, t, parTalles, parAvisaMassaLlarg, parLongitudMaxima, parTipus, parColors,
                                parError))
        return false;
    CopiaAReixa(t, parGrid);
    return true;
}
