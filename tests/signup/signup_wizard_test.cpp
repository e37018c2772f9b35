/*
 * Plays the sign-up wizard through the client's root view, by real clicks and form values, against
 * a backend that knows nobody yet. The good path sends four POST requests: the property is
 * validated, the account signed up, the e-mailed key verified and the property created. A first
 * token arrives with the sign-up, and a second one from the verification replaces it. The fixture
 * scripts all four as accepted, and each test overrides the one reply it is about. Other tests
 * cover refusals, checks on each step and the drawing of an emoji.
 */
#include "../session/session_fixtures.h"
#include "app/root_view.h"
#include "app/routes.h"
#include "app/theme.h"
#include "app_localizations.h"
#include "app_window_test.h"
#include "features/authentication/signup_service.h"
#include "features/authentication/ui/email_login_screen.h"
#include "features/authentication/ui/onboarding_screen.h"
#include "log_capture.h"
#include "screenshots.h"
#include "session/session_token_store.h"
#include "session/user_config_inherited_widget.h"
#include "shared/services/app_update.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/form_checkbox_field.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/message_bubble.h"
#include "shared/ui/searchable_dropdown_field.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/stepper.h"
#include "shared/url_launcher.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QToolButton>

namespace {

// Two distinct values, so that a test can tell from the store or a request header which stage of
// the sign-up has been reached.
const QString pendingToken = QStringLiteral("tok-signup-pending-71");
const QString finalToken = QStringLiteral("tok-signup-final-83");
const QString post = QStringLiteral("POST");

QJsonObject withToken(const QString& token) {
    return QJsonObject{{QStringLiteral("meta"), QJsonObject{{QStringLiteral("session_token"), token}}}};
}

QJsonObject nonFieldError(const QString& text) {
    return QJsonObject{{QStringLiteral("non_field_errors"), QJsonArray{text}}};
}

// The order matters as well as the names: keyPositions() looks the keys up in this sequence and
// the test expects rising positions.
const QStringList orgKeys{
    QStringLiteral("country"),
    QStringLiteral("hotel_name"),
    QStringLiteral("address"),
    QStringLiteral("pincode"),
    QStringLiteral("city_district_town"),
    QStringLiteral("state"),
    QStringLiteral("email"),
    QStringLiteral("contact_number_country_code"),
    QStringLiteral("contact_number"),
    QStringLiteral("timezone"),
    QStringLiteral("owner_name"),
    QStringLiteral("owner_contact_number"),
    QStringLiteral("screen"),
};

// Where each top-level key stands in the body text: the order the wizard filled them in.
QList<qsizetype> keyPositions(const QByteArray& body, const QStringList& keys) {
    // Works on the raw bytes because a parsed QJsonObject keeps its keys sorted and so loses the
    // order sent. The quotes and the colon are part of the search, so "contact_number" matches
    // neither the longer "contact_number_country_code" nor "owner_contact_number". A missing key
    // gives -1.
    QList<qsizetype> positions;
    for (const QString& key : keys) {
        positions.append(body.indexOf(QByteArray('"' + key.toUtf8() + "\":")));
    }
    return positions;
}

// Answers the wizard's dialogs: records which opened and presses the support button first.
class RecordingDialogs : public DialogProvider {
public:
    // Registers itself for the whole process and clears the slot when destroyed, so an instance
    // must stay in scope for as long as dialogs may open.
    RecordingDialogs() { DialogProvider::setInstance(this); }
    ~RecordingDialogs() override { DialogProvider::setInstance(nullptr); }

    // Answers without showing the dialog. The click runs its handlers before the answer is given,
    // and deleteLater() keeps the dialog valid until control is back in the event loop, so the
    // caller can still touch it after the result.
    QCoro::Task<int> run(QDialog* dialog) override {
        names.append(dialog->objectName());
        if (auto* support =
                dialog->findChild<QPushButton*>(QStringLiteral("account_already_exists_support"))) {
            support->click();
        }
        dialog->deleteLater();
        co_return QDialog::Rejected;
    }

    QStringList names;
};

// The client's root view over a test backend on which nobody is signed in yet.
class SignupWizardTest : public AppWindowTest {
protected:
    void SetUp() override {
        AppWindowTest::SetUp();
        AppLocalizations::setCurrentLocale(QStringLiteral("en"));
        // Catches links instead of opening them and reports success. The function holds a pointer
        // to the fixture, which is why TearDown() must take it out again.
        setUrlOpener([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
        fixtures::signedIn(backend, 100, fixtures::essentials({fixtures::room(1)}, {fixtures::roomType(1)}));
        // Reading the user is refused for everything but the final token, so the pending one does
        // not count as signed in. Returning nullopt leaves the request to the replies scripted for
        // its path.
        backend.setHandler([](const RecordedRequest& request) -> std::optional<ScriptedReply> {
            if (request.path == QLatin1String("/api/user/") &&
                request.header("X-Session-Token") != finalToken) {
                return ScriptedReply::json(
                    401, QJsonObject{{QStringLiteral("detail"), QStringLiteral("No session")}});
            }
            return std::nullopt;
        });
        backend.on(post, SignupService::validateOrgPath, ScriptedReply::json(200, QJsonObject{}));
        // A 401 is the good answer here: the account exists but its e-mail is not verified, and
        // the reply carries the pending token for the next request.
        backend.on(post, SignupService::signupPath, ScriptedReply::json(401, withToken(pendingToken)));
        backend.on(post, SignupService::verifyEmailPath, ScriptedReply::json(200, withToken(finalToken)));
        backend.on(post, SignupService::createOrgPath, ScriptedReply::json(201, QJsonObject{}));
    }
    void TearDown() override {
        setUrlOpener({});
        AppWindowTest::TearDown();
    }

    // Opens the client at the login page and follows its sign-up button into the wizard.
    void openWizard(int width = 1400) {
        // The default width suits a wide window; a narrow one, such as 600, makes the stepper
        // vertical.
        open(width);
        QPushButton* signup = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            signup = find<QPushButton>(QStringLiteral("signup_button"));
            return signup && signup->isVisible();
        }));
        // The button ends the form's right edge, its arrow after the label.
        const QWidget* form = signup->parentWidget();
        // geometry() is relative to the parent widget, so the left edge is compared with half the
        // parent's width.
        EXPECT_GT(signup->geometry().left(), form->width() / 2);
        QTest::mouseClick(signup, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return wizard() != nullptr; }));
        EXPECT_EQ(location(), QStringLiteral("/ua/signup"));
    }

    // A popped page goes with the next deferred deletion, which a nested wait does not reach by itself.
    bool wizardClosed() const {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return wizard() == nullptr;
    }

    // Null while the wizard is not open. form() uses the result unchecked, so it may only be
    // called once the wizard is there.
    OnboardingScreen* wizard() const { return find<OnboardingScreen>(QStringLiteral("onboarding_screen")); }

    FormState* form(OnboardingStep step) const { return wizard()->form(step); }

    void next() { QTest::mouseClick(find<QPushButton>(QStringLiteral("onboarding_next")), Qt::LeftButton); }

    bool reaches(OnboardingStep step) {
        // The wizard is looked up afresh on each poll and may be gone, so it is tested for null
        // before its step is read.
        return waitUntil([&] { return wizard() && wizard()->currentStep() == step; });
    }

    void fillBegin(const QString& country = QStringLiteral("IN")) {
        auto* newAccount = find<QToolButton>(QStringLiteral("account_type_chip_1"));
        // Clicks only an unchecked chip, so calling this again after a Back leaves the earlier
        // choice alone.
        if (!newAccount->isChecked()) {
            QTest::mouseClick(newAccount, Qt::LeftButton);
        }
        find<SearchableDropdownField>(QStringLiteral("onboarding_country_dropdown"))->setCurrentKey(country);
    }

    void fillProperty() {
        // Sets neither dialling code nor time zone: those follow from the country chosen in the
        // first step, and tests check that they do.
        FormState* property = form(OnboardingStep::property);
        property->setValue(QStringLiteral("hotelName"), QStringLiteral("Lakeside Inn"));
        property->setValue(QStringLiteral("email"), QStringLiteral("stay@lakeside-inn.example"));
        property->setValue(QStringLiteral("contactNumber"), QStringLiteral("9812345678"));
        property->setValue(QStringLiteral("address"), QStringLiteral("12 Lake Road"));
        property->setValue(QStringLiteral("city"), QStringLiteral("Udaipur"));
        property->setValue(QStringLiteral("pincode"), QStringLiteral("313001"));
        property->setValue(QStringLiteral("state"), QStringLiteral("Rajasthan"));
    }

    void fillAdministrator(bool acceptTerms = true) {
        FormState* administrator = form(OnboardingStep::administrator);
        administrator->setValue(QStringLiteral("ownerName"), QStringLiteral("Meera Rao"));
        // Differs from the property's e-mail on purpose, so that a request using the wrong one of
        // the two is noticed.
        administrator->setValue(QStringLiteral("email"), QStringLiteral("meera@lakeside-inn.example"));
        // The leading zero goes: the number travels as a whole number.
        administrator->setValue(QStringLiteral("owner_contactNumber"), QStringLiteral("0987654321"));
        find<FormCheckboxField>(QStringLiteral("termsAndConditions"))->checkBox()->setChecked(acceptTerms);
    }

    // Runs the first three steps; the wizard then waits for the e-mailed code.
    void reachVerify() {
        // The country has to be chosen first because the later steps take values from it. Each
        // step is awaited before its fields are filled.
        fillBegin();
        saveShot(*window, QStringLiteral("signup_begin"));
        next();
        ASSERT_TRUE(reaches(OnboardingStep::property));
        fillProperty();
        saveShot(*window, QStringLiteral("signup_property"));
        next();
        ASSERT_TRUE(reaches(OnboardingStep::administrator));
        fillAdministrator();
        saveShot(*window, QStringLiteral("signup_administrator"));
        next();
        ASSERT_TRUE(reaches(OnboardingStep::verify));
        saveShot(*window, QStringLiteral("signup_verify"));
    }

    void login(const QString& key = QStringLiteral("KEY-4431")) {
        // The verify step uses the same button as the others, so moving on from here is what sends
        // the key.
        form(OnboardingStep::verify)->setValue(QStringLiteral("key"), key);
        next();
    }

    QList<RecordedRequest> posts() const {
        // Keeps the order in which the backend recorded the requests, which the tests compare with
        // the order of the wizard's calls.
        QList<RecordedRequest> sent;
        for (const RecordedRequest& request : backend.requests()) {
            if (request.method == post) {
                sent.append(request);
            }
        }
        return sent;
    }

    QList<QUrl> opened;
};

}  // namespace

TEST_F(SignupWizardTest, FourRequestsInOrderThenSignedInAtHome) {
    // Created before the window opens, so that everything logged during the sign-up is covered by
    // the check at the end.
    LogCapture log;
    openWizard();
    reachVerify();
    // By the verify step the first token is already stored, although nobody is signed in yet.
    EXPECT_EQ(store.token(), pendingToken);
    login();
    ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/room/bookings"); }))
        << "\"/\" leads a signed-in administrator home; got " << location().toStdString();
    ASSERT_TRUE(window->session()->userConfig().has_value());
    EXPECT_EQ(store.token(), finalToken);
    EXPECT_TRUE(wizardClosed());

    const QList<RecordedRequest> sent = posts();
    // The indexes below run up to 3, so a wrong count has to end the test here.
    ASSERT_EQ(sent.size(), 4);
    const QStringList paths{SignupService::validateOrgPath, SignupService::signupPath,
                            SignupService::verifyEmailPath, SignupService::createOrgPath};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sent[i].path, paths[i]);
    }

    // The property goes out twice, once to be validated and once to be created, and both bodies
    // must meet the same expectations.
    for (const RecordedRequest& request : {sent[0], sent[3]}) {
        const QJsonObject body = request.json().toObject();
        // An equal count here, together with every listed key being found below, means that the
        // body holds exactly these keys.
        EXPECT_EQ(body.size(), orgKeys.size());
        const QList<qsizetype> positions = keyPositions(request.body, orgKeys);
        // Sorting alone is not enough: missing keys give -1, and a row of -1 values at the front
        // would still count as sorted.
        EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()) && !positions.contains(-1))
            << request.body.toStdString();
        EXPECT_EQ(body.value(QStringLiteral("country")).toString(), QStringLiteral("IN"));
        EXPECT_EQ(body.value(QStringLiteral("hotel_name")).toString(), QStringLiteral("Lakeside Inn"));
        EXPECT_EQ(body.value(QStringLiteral("address")).toString(), QStringLiteral("12 Lake Road"));
        EXPECT_EQ(body.value(QStringLiteral("pincode")).toString(), QStringLiteral("313001"));
        EXPECT_EQ(body.value(QStringLiteral("city_district_town")).toString(), QStringLiteral("Udaipur"));
        EXPECT_EQ(body.value(QStringLiteral("state")).toString(), QStringLiteral("Rajasthan"));
        EXPECT_EQ(body.value(QStringLiteral("email")).toString(),
                  QStringLiteral("stay@lakeside-inn.example"));
        // Tells the number 91 from the text "91", which the next check would only report as 0.
        EXPECT_TRUE(body.value(QStringLiteral("contact_number_country_code")).isDouble());
        EXPECT_EQ(body.value(QStringLiteral("contact_number_country_code")).toInteger(), 91);
        // 9812345678 does not fit into 32 bits, hence the LL suffix and toInteger().
        EXPECT_EQ(body.value(QStringLiteral("contact_number")).toInteger(), 9812345678LL);
        EXPECT_EQ(body.value(QStringLiteral("timezone")).toString(), QStringLiteral("Asia/Kolkata"));
        EXPECT_EQ(body.value(QStringLiteral("owner_name")).toString(), QStringLiteral("Meera Rao"));
        // The dialling code 91 is joined to 0987654321 without its leading zero, and unlike the
        // property's number the result travels as text.
        EXPECT_EQ(body.value(QStringLiteral("owner_contact_number")).toString(),
                  QStringLiteral("91987654321"));
        // The 1400 that was given to open() as the width stands second in this text.
        EXPECT_EQ(body.value(QStringLiteral("screen")).toString(), QStringLiteral("900x1400"));
        EXPECT_FALSE(body.contains(QStringLiteral("modules")));
    }

    const QJsonObject signup = sent[1].json().toObject();
    // keys() returns the names sorted, so this checks which keys are present and not the order
    // they were sent in.
    EXPECT_EQ(signup.keys(), (QStringList{QStringLiteral("email"), QStringLiteral("password")}));
    EXPECT_EQ(signup.value(QStringLiteral("email")).toString(), QStringLiteral("meera@lakeside-inn.example"));
    // No step asks for a password: the wizard makes one of 30 characters. It is read from the
    // request so that the log can be searched for it below.
    const QString password = signup.value(QStringLiteral("password")).toString();
    EXPECT_EQ(password.size(), 30);
    EXPECT_FALSE(sent[1].hasHeader("X-Session-Token")) << "a stale token is removed before the sign-up";

    const QJsonObject verify = sent[2].json().toObject();
    EXPECT_EQ(verify, (QJsonObject{{QStringLiteral("key"), QStringLiteral("KEY-4431")}}));
    // The verification goes out with the first token and the creation with the second, so the
    // token must be swapped between these two requests.
    EXPECT_EQ(sent[2].header("X-Session-Token"), pendingToken.toUtf8());
    EXPECT_EQ(sent[2].header("X-App-Platform"), "native");
    EXPECT_EQ(sent[2].header("X-App-OS"), "macos");
    EXPECT_EQ(sent[3].header("X-Session-Token"), finalToken.toUtf8());

    for (const QString& secret : {pendingToken, finalToken, password}) {
        EXPECT_FALSE(log.contains(secret)) << "the log holds a secret";
    }
}

TEST_F(SignupWizardTest, ExistingBusinessShowsTheDialogAndClosesTheWizard) {
    struct Case {
        QString path;
        bool atVerify;
    };
    // The backend may report the existing business at the first request, before any account is
    // made, or at the last one, after the key was verified. Both have to end the same way.
    const Case cases[] = {{SignupService::validateOrgPath, false}, {SignupService::createOrgPath, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Made anew in each round, so its list of names starts empty; the links and the recorded
        // requests belong to the fixture and are cleared by hand.
        RecordingDialogs dialogs;
        opened.clear();
        backend.clearRequests();
        backend.on(post, c.path,
                   ScriptedReply::json(400, nonFieldError(QStringLiteral("Organization already exists"))));
        openWizard();
        fillBegin();
        next();
        ASSERT_TRUE(reaches(OnboardingStep::property));
        fillProperty();
        next();
        ASSERT_TRUE(reaches(OnboardingStep::administrator));
        fillAdministrator();
        next();
        // In the first case the wizard is refused on leaving the administrator step, so it never
        // gets to the verify step and there is no key to enter.
        if (c.atVerify) {
            ASSERT_TRUE(reaches(OnboardingStep::verify));
            login();
        }
        ASSERT_TRUE(waitUntil([&] { return wizardClosed(); }));
        EXPECT_EQ(location(), QStringLiteral("/"));
        EXPECT_TRUE(waitUntil([&] { return find<EmailLoginScreen>(QStringLiteral("email_login_screen")); }));
        EXPECT_EQ(dialogs.names, QStringList{QStringLiteral("account_already_exists_dialog")});
        ASSERT_EQ(opened.size(), 1);
        // Compared in encoded form, where a space is %20 and a comma %2C. The property's name is
        // appended to the subject.
        EXPECT_EQ(
            opened[0].toString(QUrl::FullyEncoded),
            QStringLiteral("mailto:support@dovrel.com?subject=Add%20new%20user%20to%20an%20existing%20account"
                           "%20Lakeside%20Inn&body=Dear%20Dovrel%20support%2C"));
        // A refused validation must stop the wizard before it creates an account, so the sign-up
        // count is 0 there and 1 in the other case.
        EXPECT_EQ(backend.count(post, SignupService::signupPath), c.atVerify ? 1 : 0);
        // openWizard() starts from a fresh window in the next round. The path also gets its
        // accepting reply back, so that each round refuses a single request.
        window.reset();
        router.reset();
        backend.on(post, c.path, ScriptedReply::json(200, QJsonObject{}));
    }
}

// An invited user signs up with the e-mail the property's administrator gave: the backend creates no second
// property, and the verified account is signed in to the property it was invited to.
TEST_F(SignupWizardTest, DisabledOrgCreationSignsTheInvitedUserInAtHome) {
    backend.on(post, SignupService::createOrgPath,
               ScriptedReply::json(
                   403, QJsonObject{{QStringLiteral("detail"), QStringLiteral("Org creation disabled")}}));
    openWizard();
    reachVerify();
    // Taken before the login, as a baseline: the comparison below then shows that the user was
    // read again after the verification, whatever was read earlier.
    const int configReads = backend.count(QStringLiteral("GET"), QStringLiteral("/api/user/"));
    login();
    ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/room/bookings"); }))
        << "the invited user reaches the signed-in home; got " << location().toStdString();
    EXPECT_EQ(store.token(), finalToken);
    ASSERT_TRUE(window->session()->userConfig().has_value());
    EXPECT_GT(backend.count(QStringLiteral("GET"), QStringLiteral("/api/user/")), configReads);
    SnackBar* shown = SnackBarMessenger::of(window.get())->current();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), QStringLiteral("Logged in successfully"));
    EXPECT_TRUE(wizardClosed());
    // This refusal is final and counts as a normal end of the sign-up, so the creation is not
    // tried a second time.
    EXPECT_EQ(backend.count(post, SignupService::createOrgPath), 1);
}

TEST_F(SignupWizardTest, ARefusedCreationIsShownAndLoginAgainSendsOnlyTheCreation) {
    backend.on(post, SignupService::createOrgPath,
               ScriptedReply::json(400, nonFieldError(QStringLiteral("Try again in a minute"))));
    openWizard();
    reachVerify();
    const int configReads = backend.count(QStringLiteral("GET"), QStringLiteral("/api/user/"));
    login();
    ASSERT_TRUE(waitUntil([&] { return !wizard()->isVerifying(); }));
    EXPECT_EQ(wizard()->stepErrorText(OnboardingStep::verify), QStringLiteral("Try again in a minute"));
    EXPECT_EQ(wizard()->currentStep(), OnboardingStep::verify);
    EXPECT_EQ(location(), QStringLiteral("/ua/signup"));
    EXPECT_FALSE(window->session()->userConfig().has_value());
    // The final token would already be accepted at this point, so an unchanged count shows that
    // the wizard did not try to sign in after the refusal.
    EXPECT_EQ(backend.count(QStringLiteral("GET"), QStringLiteral("/api/user/")), configReads);
    EXPECT_EQ(SnackBarMessenger::of(window.get())->current(), nullptr) << "no sign-in is reported";

    // The e-mail is verified already: a second Login asks only for the property again.
    backend.on(post, SignupService::createOrgPath, ScriptedReply::json(201, QJsonObject{}));
    login(QStringLiteral("KEY-4431"));
    ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/room/bookings"); }));
    // Counts cover both logins: one verification in all, and two creations, the refused one and
    // the accepted one.
    EXPECT_EQ(backend.count(post, SignupService::verifyEmailPath), 1);
    EXPECT_EQ(backend.count(post, SignupService::createOrgPath), 2);
}

TEST_F(SignupWizardTest, StepsCheckTheirFieldsBeforeMovingOn) {
    openWizard(600);
    EXPECT_EQ(find<Stepper>(QStringLiteral("onboarding_stepper"))->orientation(),
              Stepper::Orientation::vertical);

    // Nothing chosen: the generic text, and the first step stays.
    next();
    EXPECT_EQ(wizard()->stepErrorText(OnboardingStep::begin), OnboardingScreen::invalidStepText());
    EXPECT_EQ(wizard()->currentStep(), OnboardingStep::begin);

    // An existing account's new user is sent to its administrator: no Back, no Next.
    auto* notice = find<MessageBubble>(QStringLiteral("onboarding_existing_user_notice"));
    auto* nextButton = find<QPushButton>(QStringLiteral("onboarding_next"));
    // The two chips exclude each other: choosing the second hides Next and shows the notice, and
    // choosing the first again reverses both.
    QTest::mouseClick(find<QToolButton>(QStringLiteral("account_type_chip_2")), Qt::LeftButton);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_FALSE(nextButton->isVisible());
    QTest::mouseClick(find<QToolButton>(QStringLiteral("account_type_chip_1")), Qt::LeftButton);
    EXPECT_FALSE(notice->isVisible());
    EXPECT_TRUE(nextButton->isVisible());

    // The country fills in the dialling code and the time zone; codes that are not plain digits stop the
    // property step until corrected.
    struct Case {
        QString country;
        QString code;
        QString zone;
        bool codePasses;
    };
    // "91" is plain digits and passes. "1-684" has a hyphen and UM has no code at all, so both
    // stop at the property step.
    const Case cases[] = {
        {QStringLiteral("IN"), QStringLiteral("91"), QStringLiteral("Asia/Kolkata"), true},
        {QStringLiteral("AS"), QStringLiteral("1-684"), QStringLiteral("Pacific/Pago_Pago"), false},
        {QStringLiteral("UM"), QString(), QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country.toStdString());
        fillBegin(c.country);
        next();
        ASSERT_TRUE(reaches(OnboardingStep::property));
        EXPECT_TRUE(wizard()->stepErrorText(OnboardingStep::begin).isEmpty());
        FormState* property = form(OnboardingStep::property);
        EXPECT_EQ(property->field(QStringLiteral("contactNumberCountryCode"))->rawValue().toString(), c.code);
        // UM brings no time zone, so there is nothing to compare for it.
        if (!c.zone.isEmpty()) {
            EXPECT_EQ(property->value(QStringLiteral("timezone")).toString(), c.zone);
        }
        fillProperty();
        // Set in every round, so that a missing zone cannot be what stops the step; only the
        // dialling code is left to decide.
        property->setValue(QStringLiteral("timezone"), QStringLiteral("UTC"));
        next();
        EXPECT_EQ(wizard()->currentStep() == OnboardingStep::administrator, c.codePasses);
        EXPECT_EQ(wizard()->stepErrorText(OnboardingStep::property).isEmpty(), c.codePasses);
        // A passing code has moved on to the administrator step, which is two Backs away from the
        // start; a failing one stays on the property step and needs just one.
        if (c.codePasses) {
            QTest::mouseClick(find<QPushButton>(QStringLiteral("onboarding_back")), Qt::LeftButton);
        }
        QTest::mouseClick(find<QPushButton>(QStringLiteral("onboarding_back")), Qt::LeftButton);
        ASSERT_EQ(wizard()->currentStep(), OnboardingStep::begin);
    }

    // Terms not accepted: the field's message only, and nothing is sent.
    fillBegin();
    next();
    fillProperty();
    next();
    ASSERT_TRUE(reaches(OnboardingStep::administrator));
    // The administrator's number has its own dialling code field, and the country fills that one
    // in too.
    EXPECT_EQ(form(OnboardingStep::administrator)
                  ->field(QStringLiteral("owner_contactNumberCountryCode"))
                  ->rawValue()
                  .toString(),
              QStringLiteral("91"));
    fillAdministrator(false);
    next();
    EXPECT_EQ(wizard()->currentStep(), OnboardingStep::administrator);
    EXPECT_EQ(form(OnboardingStep::administrator)->field(QStringLiteral("termsAndConditions"))->errorText(),
              QStringLiteral("You must accept the Terms and Conditions"));
    EXPECT_TRUE(wizard()->stepErrorText(OnboardingStep::administrator).isEmpty());
    // Covers the whole test up to here: moving between the first steps sends no POST, and neither
    // does leaving the administrator step with the terms open.
    EXPECT_TRUE(posts().isEmpty());

    // A refused sign-up shows the backend's message above the administrator's fields.
    backend.on(post, SignupService::signupPath,
               ScriptedReply::json(
                   400, QJsonObject{{QStringLiteral("errors"),
                                     QJsonArray{QJsonObject{{QStringLiteral("message"),
                                                             QStringLiteral("Disposable e-mail")}}}}}));
    fillAdministrator(true);
    next();
    // isSigningUp() is also false before the sign-up has begun, so the count is needed to show
    // that the request was really made.
    ASSERT_TRUE(waitUntil(
        [&] { return !wizard()->isSigningUp() && backend.count(post, SignupService::signupPath); }));
    EXPECT_EQ(wizard()->stepErrorText(OnboardingStep::administrator), QStringLiteral("Disposable e-mail"));
    EXPECT_EQ(wizard()->currentStep(), OnboardingStep::administrator);

    // Back from the first step closes the wizard.
    for (int step = 0; step < 2; ++step) {
        QTest::mouseClick(find<QPushButton>(QStringLiteral("onboarding_back")), Qt::LeftButton);
    }
    QTest::mouseClick(find<QPushButton>(QStringLiteral("onboarding_back")), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return wizardClosed() && location() == QStringLiteral("/"); }));
}

// The verify step's "Check your inbox! 🚀" draws the rocket in colour: the emoji font stands behind the
// application font, so no empty box is drawn in its place.
TEST_F(SignupWizardTest, VerifyStepShowsTheRocketInColour) {
    // Loaded before the window is built, so that its labels are laid out and drawn with these
    // fonts.
    Theme::loadFonts();
    openWizard();
    reachVerify();
    QLabel* inbox = nullptr;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        // Finds the label by the first ten characters of the translated text, and only if visible,
        // since labels of other steps exist in the window as well.
        if (label->text().startsWith(AppLocalizations::current().onboardingCheckInbox().left(10)) &&
            label->isVisible()) {
            inbox = label;
        }
    }
    ASSERT_TRUE(inbox);
    ASSERT_TRUE(inbox->text().contains(QStringLiteral("🚀")));
    const QImage picture = inbox->grab().toImage();
    int colourful = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            // Saturation and value both run to 255. Black, white and grey have hardly any
            // saturation, so plain text and its soft edges do not count, while the strong colours
            // of the emoji do.
            colourful += pixel.hsvSaturation() > 120 && pixel.value() > 120 ? 1 : 0;
        }
    }
    // The margin of 20 pixels keeps a few stray coloured ones from passing as the rocket.
    EXPECT_GT(colourful, 20) << "the rocket is not drawn in colour";
}
