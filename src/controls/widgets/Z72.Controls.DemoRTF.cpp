/*
 * Shows a sample letter in an RTF editor next to a preview of its first page and a list of its
 * fields. The letter is loaded once; the refresh closure then reads the editor's current document
 * and fills both labels, first directly and afterwards on each click of the button. Edits in the
 * letter therefore reach the preview when the button is pressed, not while typing.
 */
#include "Z72.Controls.DemoRTF.h"

#include "Z72.Controls.EditorRTF.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A letter written by hand as RTF, as a letter of the correspondence would come.
const char kCarta[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Tahoma;}{\\f1\\fnil DejaVu Serif;}}"
    "{\\colortbl;\\red160\\green80\\blue0;\\red220\\green230\\blue250;}"
    "\\paperw11906\\paperh16838\\margl397\\margr397\\margt567\\margb850\\sectd"
    "{\\header \\pard\\qr\\f0\\fs16 Restaurante La Marina - p\\'e1gina {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}"
    "\\pard\\f1\\fs32\\b Men\\'fa de temporada\\b0\\par"
    "\\pard\\f0\\fs20 Estimado {\\field{\\*\\fldinst MERGEFIELD \"0030Nombre\"}{\\fldrslt Bar Central}}:\\par"
    "\\pard Le presentamos los platos de la semana para su reserva del "
    "{\\field{\\*\\fldinst MERGEFIELD \"0010Fecha?\"}{\\fldrslt  }}.\\par"
    "\\trowd\\cellx3000\\clcbpat2\\cellx5000\\pard\\intbl\\b Plato\\b0\\cell 14,50 \\'80\\cell\\row"
    "\\trowd\\cellx3000\\cellx5000\\pard\\intbl Paella valenciana\\cell 16,00 \\'80\\cell\\row"
    "\\pard{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}Pan, bebida y postre incluidos\\par"
    "{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}Terraza con vistas al mar\\par"
    "\\pard\\cf1 Consulte la carta en {\\field{\\*\\fldinst HYPERLINK \"https://example.org/carta\"}"
    "{\\fldrslt la web}}.\\par}";

}  // namespace

QWidget* CreaPaginaDemoRTF(QWidget* parent)
{
    auto* pagina = new QWidget(parent);
    pagina->setObjectName(QStringLiteral("paginaDemoRTF"));
    auto* capa = new QHBoxLayout(pagina);
    auto* editor = new tZ72EditorRTF(pagina);
    editor->setObjectName(QStringLiteral("editorDemoRTF"));
    editor->CarregaRTF(QByteArray(kCarta));
    // The stretch factors share the width 3 to 2 between the editor and the column with the
    // preview.
    capa->addWidget(editor, 3);
    auto* dreta = new QVBoxLayout;
    capa->addLayout(dreta, 2);
    auto* vista = new QLabel(pagina);
    vista->setObjectName(QStringLiteral("vistaDemoRTF"));
    vista->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    vista->setFrameShape(QFrame::Box);
    dreta->addWidget(vista, 1);
    auto* camps = new QLabel(pagina);
    camps->setObjectName(QStringLiteral("campsDemoRTF"));
    camps->setWordWrap(true);
    dreta->addWidget(camps);
    auto* boto = new QPushButton(QStringLiteral("Vista previa"), pagina);
    boto->setObjectName(QStringLiteral("botoVistaDemoRTF"));
    dreta->addWidget(boto);
    // The pointers are captured by value because the local variables end with this function, while
    // the widgets live on as children of the page.
    const auto refresca = [editor, vista, camps] {
        // The first page at 40 dots per inch, and the document's fields.
        vista->setPixmap(QPixmap::fromImage(tZ72PaginacioRTF(editor->Document()).Imatge(1, 40)));
        QStringList noms;
        // A field that is a question gets a suffix in the list, so it can be told from a plain
        // merge field.
        for (const tZ72CampRTF& c : editor->Camps())
            noms << c.Nom + (c.EsPregunta() ? QStringLiteral(" (pregunta)") : QString());
        camps->setText(QStringLiteral("Campos: ") + noms.join(QStringLiteral(", ")));
    };
    // With the page as context object the connection ends when the page is destroyed, so the
    // closure cannot run on deleted widgets.
    QObject::connect(boto, &QPushButton::clicked, pagina, refresca);
    // Fills the labels once, after the letter is loaded; otherwise they would stay empty until the
    // first click.
    refresca();
    return pagina;
}
