/*
 * Builds a nested set of tabs for the panel controls: a table plan made of sprites, descriptions
 * and memos, a tree beside a rich text editor, a read-only grid on a query, and a disabled tab.
 * Each of the first four has its own builder function. In the plan, a table keeps its number in
 * the sprite's object name and its shape and occupancy in dynamic properties; the paint callback
 * and the click handler read them back. The grid page owns a small SQLite connection that must
 * outlive the grid's query, so its release is tied to the grid's destruction.
 */
#include "Z72.Controls.DemoPanells.h"

#include "Z72.Controls.DGrid.h"
#include "Z72.Controls.DemoSuport.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.EditorRTF.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.Separa.h"
#include "Z72.Controls.Sprite.h"
#include "Z72.Controls.TreeView2Fonts.h"
#include "Z72.Core.Data.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QPainter>
#include <QRadioButton>
#include <QShortcut>
#include <QTableView>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

namespace {

constexpr TColor kMarro = 0x00004080u;

// Draws a 16 x 16 floor tile with joint lines only along the bottom and right edges. When tiles
// are repeated side by side, each joint is then one pixel wide instead of two.
QPixmap rajola()
{
    QPixmap p(16, 16);
    p.fill(QColor(236, 226, 206));
    QPainter c(&p);
    c.setPen(QColor(214, 200, 172));
    c.drawLine(0, 15, 15, 15);
    c.drawLine(15, 0, 15, 15);
    return p;
}

// Tables paint themselves: round or square, with their number.
bool pintaMesa(tZ72Sprite* s, QPainter& c)
{
    // The pen, brush, font and antialiasing set here would otherwise carry over to whatever is
    // drawn next with the same painter; restore() at the end undoes them.
    c.save();
    c.setRenderHint(QPainter::Antialiasing);
    // The inset leaves room for the 2 pixel pen, which straddles the outline. A 70 x 70 sprite at
    // (60, 50) gives a 65 x 65 shape at (62, 52).
    const QRect r(s->X() + 2, s->Y() + 2, s->Width() - 5, s->Height() - 5);
    c.setPen(QPen(QColor(60, 90, 40), 2));
    // A property that was never set reads as an invalid variant, so toBool() gives false and the
    // table is drawn as free.
    c.setBrush(s->property("ocupada").toBool() ? QColor(230, 120, 90) : QColor(150, 200, 120));
    if (s->property("rodona").toBool())
        c.drawEllipse(r);
    else
        c.drawRoundedRect(r, 6, 6);
    c.setPen(Qt::black);
    QFont f = c.font();
    f.setBold(true);
    f.setPointSize(11);
    c.setFont(f);
    c.drawText(r, Qt::AlignCenter, s->objectName());
    c.restore();
    return true;
}

// Makes one table sprite and stores what pintaMesa needs to draw it. The pixmap is empty, so the
// size has to be set explicitly. The second AddSprite argument is 3 here, against 0 for the floor,
// 1 for the walls and 2 for the bar.
tZ72Sprite* mesa(tZ72ZonaAmbSprites* zona, int numero, int x, int y, int w, int h, bool rodona, bool ocupada = false)
{
    tZ72Sprite* s = zona->AddSprite(QPixmap(), 3, x, y);
    s->SetWidth(w);
    s->SetHeight(h);
    s->setObjectName(QString::number(numero));
    s->setProperty("rodona", rodona);
    s->setProperty("ocupada", ocupada);
    s->OnDibuixaSprite = pintaMesa;
    s->CursorNoEdicio = -21;
    return s;
}

QWidget* paginaPlanol(QWidget* pare)
{
    auto* pagina = new QWidget(pare);
    auto* zona = new tZ72ZonaAmbSprites(pagina);
    zona->setGeometry(10, 40, 720, 420);
    const QPixmap terra = rajola();
    zona->ColorFons = 0x00F4F4F4;

    tZ72Sprite* sala = zona->AddSprite(QPixmap(), 0, 20, 20);
    sala->SetWidth(680);
    sala->SetHeight(380);
    // The tile is much smaller than the 680 x 380 floor, so it goes in as a pattern, not as the
    // sprite's full picture.
    sala->Dibuix = terra;
    sala->EsImatgePattern = true;
    // The walls frame the floor, which spans 20 to 700 by 20 to 400. The bottom one is in two
    // pieces: the first ends at 12 + 300 = 312 and the second starts at 420, leaving a 108 pixel
    // opening.
    const QRect parets[] = {{12, 12, 696, 8}, {12, 12, 8, 396}, {700, 12, 8, 396}, {12, 400, 300, 8}, {420, 400, 288, 8}};
    for (const QRect& r : parets) {
        tZ72Sprite* paret = zona->AddSprite(QPixmap(), 1, r.x(), r.y());
        paret->SetWidth(r.width());
        paret->SetHeight(r.height());
        paret->ColorFons = 0x00505A64;
    }
    tZ72Sprite* barra = zona->AddSprite(QPixmap(), 2, 560, 60);
    barra->SetWidth(110);
    barra->SetHeight(260);
    barra->ColorFons = 0x003C78A0;
    int n = 1;
    for (int fila = 0; fila < 3; ++fila) {
        for (int col = 0; col < 4; ++col) {
            // Shapes alternate like a chessboard. Table 8 is row 1, column 3: the sum 4 is even,
            // so it is round, 70 wide, at (405, 165). Square ones are 80 wide, and the last column
            // ends by 485, short of the bar at 560.
            const bool rodona = (fila + col) % 2 == 0;
            mesa(zona, n, 60 + col * 115, 50 + fila * 115, rodona ? 70 : 80, 70, rodona, n == 3 || n == 8);
            ++n;
        }
    }

    auto* informacio = EtiquetaDemo(pagina, QString(), 10, 470);
    // With automatic sizing off, the line keeps its full width while the handlers below change its
    // text.
    informacio->SetAutoSize(false);
    informacio->setGeometry(10, 466, 720, 20);
    // The sprite can be null. The floor, walls and bar are given no object name, so clicking them
    // clears the line, as clicking no sprite does.
    zona->OnClick = [informacio](tZ72ZonaAmbSprites*, tZ72Sprite* s) {
        informacio->SetCaption(s && !s->objectName().isEmpty() ? QStringLiteral("Mesa %1").arg(s->objectName())
                                                               : QString());
    };
    zona->OnDefineixPropietats = [informacio](tZ72ZonaAmbSprites*, tZ72Sprite* s) {
        informacio->SetCaption(s ? QStringLiteral("Propiedades de %1 x %2 en (%3, %4)")
                                       .arg(s->Width()).arg(s->Height()).arg(s->X()).arg(s->Y())
                                 : QStringLiteral("Propiedades de la zona"));
    };
    zona->OnOperacioAlta = [](tZ72ZonaAmbSprites* z, Qt::MouseButton boto, Qt::KeyboardModifiers, int x, int y) {
        if (boto != Qt::LeftButton)
            return;
        // The plan above uses numbers 1 to 12, so added tables start at 13. The counter is static:
        // it goes on for the life of the program and does not reuse the numbers of deleted tables.
        static int seguent = 13;
        mesa(z, seguent++, x, y, 70, 70, true);
        z->update();
    };

    // Mode switch.
    auto* grup = new QButtonGroup(pagina);
    const QString modes[] = {QStringLiteral("Ver"), QStringLiteral("Diseñar"), QStringLiteral("Añadir mesa")};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(modes[i], pagina);
        r->move(10 + i * 110, 10);
        // The button id is later cast straight to the operation enum, so the order of these labels
        // has to follow the enum's values.
        grup->addButton(r, i);
    }
    // setChecked() does not emit idClicked, so the zone stays in its initial mode until the user
    // clicks a button.
    grup->button(0)->setChecked(true);
    QObject::connect(grup, &QButtonGroup::idClicked, zona, [zona](int id) {
        zona->SetOperacioCursor(static_cast<tZ72OperacioDefinicioZona>(id));
        if (id == tZ72OPZ_Alta) {
            QPixmap fantasma(70, 70);
            fantasma.fill(QColor(150, 200, 120, 160));
            zona->PosaSpriteaCursor(fantasma, 3);
        }
        zona->update();
    });
    auto* suprimir = new QShortcut(QKeySequence(Qt::Key_Delete), pagina);
    QObject::connect(suprimir, &QShortcut::activated, zona, [zona] {
        // The shortcut belongs to the page and does not depend on the zone having focus, so the
        // mode is checked to keep Delete from removing sprites while viewing or adding.
        if (zona->OperacioCursor() == tZ72OPZ_Seleccio)
            zona->DeleteSpritesMarcats();
    });
    return pagina;
}

QWidget* paginaDescripcions(QWidget* pare)
{
    auto* pagina = new QWidget(pare);
    const struct {
        const char* codi;
        const char* nom;
    } clients[] = {{"430000012", "Restaurante La Marina, S.L."},
                   {"430000047", "Asociación Gastronómica de Cocineros Profesionales del Mediterráneo"},
                   {"430000101", "Bar Central"}};
    int y = 12;
    // Rows step by 28 from y = 12, so the three clients stand at 12, 40 and 68 and the amount box
    // follows at 96. The second name is the long one, in the same 260 pixel box as the others.
    for (const auto& c : clients) {
        EtiquetaDemo(pagina, QString::fromUtf8(c.codi), 10, y + 3);
        auto* d = new tZ72Descripcio(pagina);
        d->setGeometry(100, y, 260, 21);
        d->SetCaption(QString::fromUtf8(c.nom));
        y += 28;
    }
    auto* propia = new tZ72Descripcio(pagina);
    propia->setGeometry(100, y, 260, 21);
    propia->SetUsarColorsIndicats(true);
    propia->SetColor(DonaColorClar(kMarro));
    propia->SetColorMarc(kMarro);
    propia->SetAlignment(Qt::AlignRight);
    propia->SetCaption(QStringLiteral("1.234,56 €"));

    EtiquetaDemo(pagina, QStringLiteral("Observaciones"), 400, 12);
    auto* memo = new tZ72Memo(pagina);
    memo->setGeometry(400, 32, 330, 110);
    memo->SetColorMarc(kColorDemoBlau);
    memo->SetColorMarcClar(DonaColorClar(kColorDemoBlau));
    memo->setPlainText(QStringLiteral("Cliente habitual.\nPrefiere mesa junto a la ventana.\nAlérgico a los frutos secos."));
    EtiquetaDemo(pagina, QStringLiteral("Memo deshabilitado"), 400, 152);
    auto* memo2 = new tZ72Memo(pagina);
    memo2->setGeometry(400, 172, 330, 80);
    QStringList linies;
    // Twelve lines are more than 80 pixels can show, so the disabled memo has text beyond its
    // visible area.
    for (int i = 1; i <= 12; ++i)
        linies << QStringLiteral("Línea %1 del historial de reservas").arg(i);
    memo2->setPlainText(linies.join(u'\n'));
    // This is the control's own SetEnabled, not Qt's setEnabled.
    memo2->SetEnabled(false);

    EtiquetaDemo(pagina, QStringLiteral("Totales bajo una rejilla"), 10, 280);
    auto* peu = new tZ72Separa(pagina);
    peu->setGeometry(10, 300, 720, 25);
    peu->SetColor(kMarro);
    // The captions are placed to match these positions: 250 and 370 lie 10 pixels after 240 and
    // 360, and 490 lies 10 after 480, which is 720 - 240. Moving a separator means moving its
    // caption.
    peu->Separadors() << QStringLiteral("240") << QStringLiteral("-240");
    peu->Separadors3D() << QStringLiteral("360");
    auto* total = EtiquetaDemo(peu, QStringLiteral("Base 1.020,30"), 250, 5);
    // Mouse events over this caption go to the panel beneath, as if the label were not there.
    total->setAttribute(Qt::WA_TransparentForMouseEvents);
    EtiquetaDemo(peu, QStringLiteral("IVA 102,03"), 370, 5);
    EtiquetaDemo(peu, QStringLiteral("Total 1.122,33"), 720 - 230, 5);
    auto* pla = new tZ72Separa(pagina);
    pla->setGeometry(10, 340, 720, 25);
    pla->SetColor(0x00057A05);
    return pagina;
}

QWidget* paginaArbreiText(QWidget* pare)
{
    auto* pagina = new QWidget(pare);
    auto* arbre = new tZ72TreeView2Fonts(pagina);
    arbre->setGeometry(10, 10, 280, 450);
    QFont negreta = arbre->font();
    negreta.setBold(true);
    arbre->SetFont1(negreta);
    const struct {
        const char* grup;
        QStringList operacions;
    } grups[] = {{"Ventas", {"Terminal táctil", "Plano de mesas", "Cierre de caja"}},
                 {"Compras", {"Pedidos a proveedor", "Albaranes de compra"}},
                 {"Ficheros", {"Artículos", "Clientes", "Camareros"}}};
    for (const auto& g : grups) {
        auto* node = new QTreeWidgetItem(arbre, {QString::fromUtf8(g.grup)});
        // Group nodes carry a 1 under Qt::UserRole in column 0, while the operations beneath them
        // carry nothing there.
        node->setData(0, Qt::UserRole, 1);
        for (const QString& o : g.operacions)
            new QTreeWidgetItem(node, {o});
        // Expanding works only on an item that is already in a tree; passing the tree as the
        // parent above ensures this.
        node->setExpanded(true);
    }
    auto* editor = new tZ72EditorRTF(pagina);
    editor->setGeometry(300, 10, 430, 450);
    editor->setHtml(QStringLiteral("<h3>Menú del día</h3><p><b>Primeros:</b> ensalada mixta, sopa de "
                                   "pescado.</p><p><b>Segundos:</b> <i>merluza a la plancha</i>, entrecot."
                                   "</p><p style='color:#a05000'>Postre, pan y bebida incluidos.</p>"));
    return pagina;
}

QWidget* paginaReixa(QWidget* pare)
{
    auto* pagina = new QWidget(pare);
    auto* capa = new QVBoxLayout(pagina);
    auto* reixa = new tZ72DGrid(pagina);
    capa->addWidget(reixa);
    // The rows come from a small database in memory.
    auto* connexio = new dal::Connection;
    connexio->Params() << QStringLiteral("DriverID=SQLite");
    if (connexio->Open()) {
        dal::Query q(*connexio);
        q.SetSQL(QStringLiteral("CREATE TABLE CLIENTS (CODI INTEGER, NOM VARCHAR(40), POBLACIO VARCHAR(30))"));
        q.Exec();
        q.SetSQL(QStringLiteral("INSERT INTO CLIENTS VALUES (:CODI, :NOM, :POBLACIO)"));
        const char* const noms[] = {"Bar Central", "Restaurante La Marina", "Cafetería Sol", "Mesón El Arco",
                                    "Pizzería Nápoles", "Hotel Mirador"};
        const char* const pobles[] = {"Valencia", "Alicante", "Castellón", "Teruel", "Murcia", "Gandía"};
        // Names go forwards through their list and towns backwards, as 5 is -1 modulo 6: row 1
        // takes name 1 and town 5, row 2 name 2 and town 4. The pairs therefore repeat every six
        // rows, while the code runs from 430000001 to 430000030.
        for (int i = 0; i < 30; ++i) {
            q.SetParam(QStringLiteral("CODI"), 430000001 + i);
            q.SetParam(QStringLiteral("NOM"), QString::fromUtf8(noms[i % 6]));
            q.SetParam(QStringLiteral("POBLACIO"), QString::fromUtf8(pobles[(i * 5) % 6]));
            q.Exec();
        }
        // The order matters: the grid has no query until it gets a connection, and a new
        // connection makes a new, closed query. The SQL is therefore set afterwards, then the
        // query is opened, and the widths are set once the columns exist.
        reixa->SetConnexio(connexio);
        reixa->Query()->SetSQL(QStringLiteral("SELECT CODI, NOM, POBLACIO FROM CLIENTS ORDER BY CODI"));
        reixa->SetActive(true);
        reixa->VCLDBGrid->setColumnWidth(1, 260);
        reixa->VCLDBGrid->setColumnWidth(2, 160);
    }
    // Freed with the grid's children, after the grid's own query.
    auto* propietari = new QObject(reixa);
    QObject::connect(propietari, &QObject::destroyed, [connexio] { delete connexio; });
    return pagina;
}

}  // namespace

QWidget* CreaPaginaDemoPanells(QWidget* parent)
{
    auto* pagina = new QWidget(parent);
    auto* capa = new QVBoxLayout(pagina);
    auto* pagines = new tZ72Pagecontrol(pagina);
    capa->addWidget(pagines);
    pagines->addTab(paginaPlanol(pagines), QStringLiteral("Plano de mesas"));
    pagines->addTab(paginaDescripcions(pagines), QStringLiteral("Descripciones y memo"));
    pagines->addTab(paginaArbreiText(pagines), QStringLiteral("Árbol y texto"));
    pagines->addTab(paginaReixa(pagines), QStringLiteral("Rejilla"));
    auto* desactivada = new QWidget(pagines);
    EtiquetaDemo(desactivada, QStringLiteral("Esta hoja no se puede elegir con el ratón."), 10, 10);
    // The returned index is used to disable the tab, so adding pages before it needs no change
    // here.
    const int i = pagines->addTab(desactivada, QStringLiteral("Deshabilitada"));
    pagines->setTabEnabled(i, false);
    return pagina;
}
