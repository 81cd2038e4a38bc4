#pragma once
#include <QString>
#include <functional>
#include <memory>

// Slots through which the helper library reaches language texts, the product's name and the
// user's questions without knowing of windows. Start-up and the language layer fill them;
// until then texts read as their id, questions answer No and information boxes show nothing.

// A source of language texts by id: "text|hint" entries.
class TextSource {
public:
    virtual ~TextSource() = default;
    // The whole entry of |id| (text, "|", hint), or an empty text when the id is missing.
    virtual QString LlegeixTextiHint(int id) const = 0;
};

// Language index 0 is the interface language, 1 to 3 the report languages.
void SetTextSource(int idioma, std::shared_ptr<const TextSource> source);
std::shared_ptr<const TextSource> DonaTextSource(int idioma);

// The text part (before the first "|") of |id| in the language idioma. A missing id, or no
// source, gives the id's number so that nothing shows an empty caption.
QString DonaTextIdioma(int id, int idioma = 0);
// The hint part (after the first "|"), empty when there is none.
QString DonaHintIdioma(int id, int idioma = 0);

// The product name shown in captions (`Programa` of the global state).
void SetNomPrograma(const QString& name);
QString DonaNomPrograma();

// Modal results, as the central message dialog returns them.
enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };
enum class MessageType { Information, Warning, Error, Confirmation };

struct QuestionRequest {
    QString text;
    QString caption;
    MessageType type = MessageType::Warning;
    int defaultButton = mrNone;  // mrYes, mrNo or mrNone for neither
};

using QuestionHandler = std::function<int(const QuestionRequest&)>;
using InformationHandler = std::function<void(const QString& text, const QString& caption)>;

void SetQuestionHandler(QuestionHandler handler);
void SetInformationHandler(InformationHandler handler);
// Warnings with a single OK button (a refused value, a missing setting).
void SetWarningHandler(InformationHandler handler);

// Asks a Yes/No question; mrNo when no handler is installed.
int PreguntaSiNo(const QuestionRequest& request);
// Shows an information box; does nothing when no handler is installed.
void MostraInformacio(const QString& text, const QString& caption);
// Shows a warning box with an OK button; does nothing when no handler is installed.
void MostraAvis(const QString& text, const QString& caption);
