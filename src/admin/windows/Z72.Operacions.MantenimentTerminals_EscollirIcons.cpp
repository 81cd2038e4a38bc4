#include "Z72.Operacions.MantenimentTerminals_EscollirIcons.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Label.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.System.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTableWidget>

std::function<QList<tZ72ElementMenuPrincipal>()> OnObteElementsMenuPrincipal;
std::function<QPixmap(int)> OnObteImatgeBotoPrograma;

namespace {

constexpr int kMidaImatge = 21;
constexpr TColor kColorReixa = 0xEA7500;

QPixmap ImatgeBoto(int parNumero)
{
    if (OnObteImatgeBotoPrograma) {
        const QPixmap p = OnObteImatgeBotoPrograma(parNumero);
        if (!p.isNull())
            return p;
    }
    QPixmap p(kMidaImatge, kMidaImatge);
    p.fill(Qt::white);
    QPainter pintor(&p);
    pintor.drawRect(0, 0, kMidaImatge - 1, kMidaImatge - 1);
    QFont f = pintor.font();
    f.setPixelSize(10);
    pintor.setFont(f);
    pintor.drawText(p.rect(), Qt::AlignCenter, QString::number(parNumero));
    return p;
}

}  // namespace

QList<tZ72IconaAccesDirecte> LlistaIconesAccesDirecte(const QList<tZ72ElementMenuPrincipal>& parMenu,
                                                      const QList<tZ72DeficinioIcono>& parDefinicions)
{
    QList<tZ72IconaAccesDirecte> r;
    auto jaLlistat = [&r](int numero) {
        for (const tZ72IconaAccesDirecte& i : r)
            if (i.Numero == numero)
                return true;
        return false;
    };
    for (const tZ72ElementMenuPrincipal& e : parMenu) {
        if (!e.Visible && e.Operacio != 1050)
            continue;
        if (!e.TeImatge && e.Operacio != 1040)
            continue;
        for (const tZ72DeficinioIcono& d : parDefinicions) {
            const bool coincideix = d.TagAccess == e.Operacio || d.TagAccessCTRL == e.Operacio
                                    || (d.TagAccess == 1045 && e.Operacio == 1040);
            if (!coincideix || jaLlistat(d.NumeroBitmap))
                continue;
            QString caption = e.Caption;
            caption.remove(QLatin1Char('&'));
            r.append({d.NumeroBitmap, d.TagAccess == 1045 ? DonaTextIdioma(1045) : caption});
            break;
        }
    }
    return r;
}

int FilesVisiblesIcones(int parFiles, int parAlcadaPantalla)
{
    if (parAlcadaPantalla <= 720)
        return qMin(parFiles, 22);
    if (parAlcadaPantalla <= 768)
        return qMin(parFiles, 24);
    return parFiles;
}

TZ72MantTerminal_EscollirIconesMFF::TZ72MantTerminal_EscollirIconesMFF(QWidget* aOwner, int parNumFinestra,
                                                                       const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("Z72MantTerminal_EscollirIconesMFF"));
    setWindowTitle(QStringLiteral("Configurar Tecla y Botón de Acceso Directo (F5)"));
    ReixaIcons = new QTableWidget(this);
    ReixaIcons->setObjectName(QStringLiteral("ReixaIcons"));
    ReixaIcons->setColumnCount(2);
    ReixaIcons->horizontalHeader()->hide();
    ReixaIcons->verticalHeader()->hide();
    ReixaIcons->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ReixaIcons->setSelectionBehavior(QAbstractItemView::SelectRows);
    ReixaIcons->setSelectionMode(QAbstractItemView::SingleSelection);
    ReixaIcons->setIconSize(QSize(kMidaImatge, kMidaImatge));
    ReixaIcons->setStyleSheet(QStringLiteral("QTableWidget { gridline-color: %1; }")
                                  .arg(QColorDeTColor(kColorReixa).name()));
    ReixaIcons->setGeometry(12, 46, 400, 200);
    LNoDisponible = new QLabel(this);
    LNoDisponible->setObjectName(QStringLiteral("LNoDisponible"));
    LNoDisponible->setWordWrap(true);
    LNoDisponible->setGeometry(12, 46, 400, 60);
    LNoDisponible->hide();
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
    connect(ReixaIcons, &QTableWidget::cellDoubleClicked, this, [this](int, int) { BotoINTClick(); });
}

void TZ72MantTerminal_EscollirIconesMFF::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    const int tecla = Opcions.fBuscaValorOpcio(QStringLiteral("numtecla")).toInt();
    const int valor = Opcions.fBuscaValorOpcio(QStringLiteral("valor")).toInt();
    setWindowTitle(DonaTextIdioma(1490).replace(QStringLiteral("%d"), QString::number(tecla)));
    Titol->setText(windowTitle());

    const QList<tZ72ElementMenuPrincipal> menu =
        OnObteElementsMenuPrincipal ? OnObteElementsMenuPrincipal() : QList<tZ72ElementMenuPrincipal>();
    const QList<tZ72DeficinioIcono> definicions =
        OnObteDefinicionsIconesBotonsPrograma ? OnObteDefinicionsIconesBotonsPrograma() : QList<tZ72DeficinioIcono>();
    Icones = LlistaIconesAccesDirecte(menu, definicions);

    ReixaIcons->setRowCount(int(Icones.size()));
    int filaValor = -1;
    QFont fontCaption(FamiliaPantalla(QStringLiteral("QuenterbolixPR9")), 9);
    for (int i = 0; i < Icones.size(); ++i) {
        const tZ72IconaAccesDirecte& icona = Icones.at(i);
        while (ImageList.size() <= icona.Numero)
            ImageList.append(QPixmap());
        ImageList[icona.Numero] = ImatgeBoto(icona.Numero);
        auto* imatge = new QTableWidgetItem(QIcon(ImageList.at(icona.Numero)), QString());
        imatge->setData(Qt::UserRole, icona.Numero);
        imatge->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        ReixaIcons->setItem(i, 0, imatge);
        auto* caption = new QTableWidgetItem(icona.Caption);
        caption->setFont(fontCaption);
        caption->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        ReixaIcons->setItem(i, 1, caption);
        if (icona.Numero == valor && filaValor < 0)
            filaValor = i;
    }
    // Like the string grid, the first row is current when the value is not listed.
    if (!Icones.isEmpty())
        ReixaIcons->setCurrentCell(qMax(0, filaValor), 1);
    ReixaIcons->setColumnWidth(0, 30);
    ReixaIcons->resizeColumnToContents(1);
    if (Icones.isEmpty()) {
        // The menu and its pictures come with the main window; until then say so plainly.
        ReixaIcons->hide();
        LNoDisponible->setText(DonaTextIdioma(1961));
        LNoDisponible->show();
    }

    const int alcadaFila = ReixaIcons->verticalHeader()->defaultSectionSize();
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    const int alcadaPantalla = pantalla ? pantalla->geometry().height() : 1080;
    const int files = qMax(1, FilesVisiblesIcones(int(Icones.size()), alcadaPantalla));
    ReixaIcons->setFixedHeight(files * alcadaFila + 4);
    ReixaIcons->setFixedWidth(qMax(300, 30 + ReixaIcons->columnWidth(1) + 24));
    resize(qMax(width(), ReixaIcons->width() + 24), files * alcadaFila + 90 + BotoESC->height());
    RefrescaBotonsSegonsPosicio();
}

void TZ72MantTerminal_EscollirIconesMFF::PreparaModificacions(tModificacionsAFerAControls& parModificacions)
{
    TZ72TRAREspecialF::PreparaModificacions(parModificacions);
    // Nothing to choose until the menu exists.
    parModificacions[tBotoINT].pEnabled = !Icones.isEmpty();
}

void TZ72MantTerminal_EscollirIconesMFF::BotoINTClick()
{
    const int fila = ReixaIcons->currentRow();
    if (Icones.isEmpty())
        return;
    fIconaResultat = fila >= 0 && fila < Icones.size() ? Icones.at(fila).Numero : -1;
    Opcions.fPosaValorOpcio(QStringLiteral("valor"), fIconaResultat);
    done(mrOk);
}

void TZ72MantTerminal_EscollirIconesMFF::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && BotoINT->isEnabled()) {
        Key = 0;
        BotoINTClick();
        return;
    }
    if (Key == Qt::Key_Escape) {
        Key = 0;
        BotoESCClick();
        return;
    }
    TZ72TRAREspecialF::FormKeyDown(Key, Shift);
}

bool TZ72MantTerminal_EscollirIconesMFF::ParConfiguraTeclaAccesDirecte(int parNumTecla, int& parIcona)
{
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(QStringLiteral("numtecla"), parNumTecla);
    opcions.fPosaValorOpcio(QStringLiteral("valor"), parIcona);
    if (MostraFinestraModalAmbOpcions<TZ72MantTerminal_EscollirIconesMFF>(0, opcions) != mrOk)
        return false;
    parIcona = opcions.fBuscaValorOpcio(QStringLiteral("valor")).toInt();
    return true;
}
