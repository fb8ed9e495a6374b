// The report texts of the Quenora (ZEB) as published by Halvard Assessment Press, a fictitious
// publisher: demonstration content written for this program. A publisher replaces this file;
// the layout of the reports does not depend on the wording. See src/reports/ReportContent.h for
// the encoding and the spelling markers.

#include "reports/ReportContent.h"

namespace zeb {

const TReportContent ReportContent = {
    /* years */ "1991-2007",

    /* canadianOwner */
    {
        "Halvard Assessment Press Ltd.",
        "410 Marlowe Street, Suite 12",
        "Kingsbridge, Ontario  K7Q 2Z9",
    },
    /* usOwner */
    {
        "Halvard Assessment Press, Inc.",
        "88 Wexley Avenue",
        "Brookfield, Ohio  44403",
    },
    /* frenchNotice */ {"Copyright \xA9 ", " par"},
    /* englishNotice */ {"Copyright \xA9 ", " by"},

    /* basicIntroduction */
    {
        "The Quenora (ZEB) looks at the way you go about your work. It measures six components of "
        "the Type A {behaviour} pattern as they show up in working life: Impatience, Anger, Work "
        "Involvement, Time Urgency, Job Dissatisfaction and Competitiveness. A Total Type A score "
        "brings all of your answers together in one overall index.",

        "This report places your answers beside those of a large group of working men and women "
        "who completed the questionnaire before you. Each score is given as a percentile, so that "
        "you can see how common or how unusual your way of working is among them.",

        "There are no right or wrong answers to the questionnaire, and no pattern of scores is "
        "better than another. Every pattern brings its own strengths and its own costs, and which "
        "of them weigh more depends on the work you do and the people you do it with.",

        "The questionnaire describes habits of {behaviour} and ways of reacting to the demands of "
        "work. It does not look for faults of character: a high score points to a tendency you may "
        "want to understand better, not to something that is wrong with you.",

        "No questionnaire measures a person perfectly. Your answers reflect how you saw yourself "
        "on the day you gave them, so read your scores together with what you know of yourself and "
        "with other information about your {behaviour} at work before drawing conclusions from them.",
    },

    /* rawScoreExplanation */
    "The sum of your answers to the statements that make up a scale; a few statements count in "
    "reverse. When some answers are missing, the score is estimated from the answers you gave.",

    /* percentileExplanation */
    "The percentage of people in a comparison group whose raw score is lower than yours, for men "
    "(Male), for women (Fem.) and for both together (Comb.). A percentile of 50 is average; the bar "
    "shows the combined percentile.",

    /* scaleDescriptions */
    {
        "Irritation at delays, at waiting and at the pace of other people, with a wish to hurry "
        "things along.",
        "How readily the frustrations of work turn into annoyance, resentment or open temper.",
        "How much of your time, energy and thought your work takes up, including the hours you "
        "are not at work.",
        "A constant awareness of the clock, seen in {behaviour} such as doing several things at "
        "once and setting yourself tight deadlines.",
        "Discontent with your present job: its demands, its rewards or the people you work with.",
        "A strong drive to win, to measure yourself against others and to be judged the best.",
        "An overall index that combines every statement of the questionnaire into one measure of "
        "the Type A pattern.",
    },

    /* errorExplanation */
    "items of the questionnaire were left out or marked in a way that cannot be scored. Because "
    "this number is greater than the number of missing responses allowed, no report has been "
    "generated. The missing or unscorable responses must be supplied before an accurate report can "
    "be produced. The next page shows a table of the responses given to the Quenora.",
    /* developmentIntroduction */
    {
        "This report is written for you. It turns your answers to the Quenora (ZEB) into a picture "
        "of the way you approach your work, and it offers practical suggestions for the areas in "
        "which a change of habit could make working life easier, both for you and for the people "
        "around you.",

        "The questionnaire looks at six parts of the Type A {behaviour} pattern as they appear at "
        "work: Impatience, Anger, Work Involvement, Time Urgency, Job Dissatisfaction and "
        "Competitiveness, and a Total Type A score sums them up. People who score high on these "
        "scales tend to push hard, to feel the pressure of time and to react strongly when "
        "something gets in their way. Such habits can help a career along, but when they never let "
        "up they also wear on health, on working relationships and on the work itself.",

        "Your scores are compared with those of a large group of working men and women. For each "
        "scale the report tells you where you stand, what a score in that range usually means and, "
        "where it applies, what you might try. Treat the suggestions as a starting point: pick the "
        "ones that fit your situation and give them a few weeks before you decide whether they help.",

        "Keep in mind that the questionnaire describes {behaviour}, not character. {Behaviour} is "
        "learned, and what has been learned can be changed. Read the report with an open mind, talk "
        "it over with someone you trust, and use it as one source of information among several "
        "about the way you work.",
    },

    /* developersCredit */
    "The Quenora (ZEB) was developed by Ingrid M. Solvang, Ph.D., and Tobias R. Merrow, Ph.D.",

    /* interpretations: the paragraphs of the low, high and very high bands, the advice of the low
       band, the advice of the high bands and the advice they continue with on a new page */
    {{
        // Impatience
        {
            {
                "You seem to take delays, waiting and slow colleagues in your stride. Holding on "
                "for a reply or a decision rarely spoils your mood, and you can let other people "
                "work at their own pace without stepping in. This patience makes you easy to work "
                "with and keeps you clear-headed when plans change at short notice. Now and then, "
                "though, make sure that your calm does not let urgent matters drift.",

                "You are more impatient than most people. Slow service, long meetings and "
                "colleagues who take their time are likely to irritate you, and you may catch "
                "yourself finishing other people's sentences or doing a task yourself rather than "
                "waiting for it to be done. Your wish to keep things moving can be an asset, but "
                "frequent irritation is tiring, and others may take it as a lack of respect.",

                "Your impatience is very marked. Almost any delay is likely to frustrate you, and "
                "the frustration probably shows in your voice, your face and your {behaviour} "
                "toward whoever is holding you up. Living at this pitch keeps your body on alert "
                "for much of the day and strains your working relationships. Learning to accept "
                "the waits that cannot be avoided is likely to pay off for you more than for most "
                "people.",
            },
            {
                "Hold on to your ability to wait calmly. It is a real strength when the people "
                "around you are under pressure, and simply staying steady helps them too.",
                "Make sure that the dates other people depend on are met. Agree on them early and "
                "check your progress against them, so that your relaxed pace never leaves a "
                "colleague waiting for you.",
            },
            {
                "Learn to notice the first signs of impatience in yourself: a tight jaw, drumming "
                "fingers, a sharper tone of voice. Naming the feeling to yourself is often enough "
                "to keep it from taking over.",
                "Use waiting time on purpose. Carry something to read, plan the next day, or "
                "breathe slowly and let your shoulders drop while you wait.",
                "Let other people finish what they are saying. Listening to the end gives you "
                "better information and shows respect for the speaker.",
                "Before you take over a task to get it done faster, ask whether it really needs "
                "to be faster, or only faster than the other person is doing it.",
                "Leave some slack in your schedule, so that one delay does not set off a chain of "
                "late appointments. Much of the pressure of waiting comes from a day planned too "
                "tightly.",
                "Once in a while, choose the longest line at the checkout on purpose and use the "
                "time to slow down. It is a small exercise in letting go of frustrations that do "
                "not matter.",
            },
            {},
        },
        // Anger
        {
            {
                "You rarely let the frustrations of work turn into anger. When something goes "
                "wrong you are more likely to look for a way out than for someone to blame, and "
                "you probably get on well with most of your colleagues. Just be sure that you are "
                "not swallowing annoyance that ought to be voiced: a problem nobody mentions is "
                "seldom solved.",

                "You become angry more easily than most people. Mistakes, unfairness and obstacles "
                "at work are likely to leave you irritated or resentful, and in the heat of the "
                "moment you may say things you later regret. Anger has its uses, since it tells "
                "you that something matters to you, but frequent anger takes its toll on your "
                "health and on the goodwill of the people you work with.",

                "Anger is a strong and frequent part of your working life. Small setbacks may "
                "provoke irritation and larger ones open hostility, and the feeling may stay with "
                "you long after the event. Of all the parts of the Type A pattern, this hostile "
                "side appears to be the one most closely tied to heart disease, so learning to "
                "handle anger differently is among the most useful changes you could make.",
            },
            {
                "Go on dealing with problems calmly and directly. Your even temper keeps "
                "disagreements from growing into conflicts.",
                "When something does bother you, say so early and plainly, while the matter is "
                "still small and easy to settle.",
                "Watch for people who take advantage of your easy-going manner, and be ready to "
                "stand your ground firmly but without hostility.",
            },
            {
                "Learn the early warning signs of your anger, such as a racing pulse, a hot face or "
                "clenched hands, and take them as a signal to slow down before you speak.",
                "When you feel anger rising, give yourself time: count slowly to ten, leave the "
                "room for a few minutes or take a short walk before you answer.",
                "Ask yourself whether the other person really meant to harm or slight you. Most "
                "of the annoyances of working life are accidents, not attacks.",
                "Put what bothers you in terms of your own reaction (\"I was worried when the "
                "figures came in late\") rather than as an accusation (\"You always let us "
                "down\").",
                "For two or three weeks, keep a short diary of the situations that make you angry. "
                "A pattern usually appears, and a pattern can be planned for.",
                "Exercise regularly. Physical activity is an effective outlet for tension and makes "
                "it easier to keep your temper under pressure.",
            },
            {
                "Look for the {humour} in frustrating situations. Being able to laugh at a setback, "
                "and at yourself, takes much of the heat out of it.",
                "If anger often gets the better of you, consider {counsell}ing or a course in "
                "managing anger. A trained helper can show you other ways of responding and help "
                "you rehearse them until they come naturally.",
            },
        },
        // Work Involvement
        {
            {
                "Your work takes up a reasonable share of your life. You seem able to leave the "
                "job behind at the end of the day and to give time and energy to family, friends "
                "and interests of your own, a balance that protects you against exhaustion. When "
                "your job or your plans for your career call for more commitment, be ready to "
                "raise your effort for a while.",

                "Work plays a large part in your life. You probably put in long hours, think about "
                "problems from work in your free time and find it hard to switch off in the "
                "evenings and at weekends. Such commitment is often admired and rewarded, but it "
                "can crowd out the rest, exercise and relationships that help you cope with "
                "pressure.",

                "Your work seems to dominate your life. Long days, work taken home and thoughts of "
                "the job at all hours are likely to leave little room for anything else. People "
                "this deeply involved in their work run a real risk of exhaustion, and they often "
                "find that their health, their family life and in the end the quality of their "
                "work begin to suffer. Setting limits is likely to serve you well.",
            },
            {
                "Keep the balance you have found between work and the rest of your life. It is one "
                "of the best protections against stress.",
                "Make sure that your manager and colleagues know what you contribute, so that your "
                "steady pace is not mistaken for a lack of interest.",
                "Think about where you want your career to go, and whether it will ask more of you "
                "in the years ahead.",
                "When a period of extra effort is needed, agree on when it will end, and return to "
                "your usual routine once it has.",
            },
            {
                "Set a time to stop work each day and keep to it on most days of the week.",
                "Leave work at work. Do not read work messages in the evening, and keep at least "
                "one day a week entirely free of them.",
                "Take all the leave you are entitled to, and take it as a real break rather than "
                "as time to catch up.",
                "Plan time for family, friends and interests with the same care you give to "
                "business appointments.",
                "Hand over tasks that others can do. Delegating frees you for the work only you "
                "can do and helps your colleagues grow.",
                "Ask yourself now and then what you are working for, and whether the hours you put "
                "in are bringing you closer to it.",
            },
            {},
        },
        // Time Urgency
        {
            {
                "You do not seem to feel driven by the clock. You take tasks one at a time, work "
                "at an even pace and are seldom flustered by a deadline, which lets you give your "
                "full attention to what you are doing. The one risk is that work due on a fixed "
                "date may slip, so the advice for you is mostly about planning.",

                "You are more aware of time than most people. You probably keep a close eye on the "
                "clock, try to do several things at once and feel uneasy when you are not being "
                "productive. Used well, this sense of urgency helps you get a great deal done. "
                "Used all the time, it leaves you hurried and tense, and it can make you less "
                "careful and less patient with others.",

                "You appear to live under constant pressure of time. Hurrying, doing two or three "
                "things at once and setting yourself deadlines that leave no margin are likely to "
                "be part of your daily routine. This way of working keeps the body's stress "
                "response switched on for long stretches and leaves little room for thought or "
                "rest. Slowing down, even a little, could make a marked difference to how you feel.",
            },
            {
                "Write down the deadlines you are responsible for, and keep the list where you will "
                "see it every day.",
                "Break large tasks into smaller steps, each with a date of its own, so that you can "
                "check your progress along the way.",
                "Start on an important task early rather than waiting until its date is close.",
                "When you agree on a date with someone, repeat it back to them, so that you both "
                "understand the same thing.",
                "Allow extra time for tasks that depend on other people. Their delays become yours "
                "unless you have planned for them.",
                "At the end of each week, look over your commitments and decide what must come "
                "first in the week ahead.",
                "Keep your calm approach to time; add just enough structure to make sure that what "
                "matters gets done when it should.",
            },
            {
                "Do one thing at a time, and give it your full attention until it is finished or "
                "until you decide to stop.",
                "Plan your day with fewer tasks than you think you can manage. The time left over "
                "will soon be filled by the unexpected.",
                "At weekends, leave your watch in a drawer and notice how often you reach for the "
                "time.",
                "Eat your meals sitting down, away from your desk, and without working at the same "
                "time.",
                "Talk and walk a little more slowly than you feel like doing. Slowing down your "
                "outward {behaviour} tends to slow down your thoughts as well.",
                "Before you accept a new task, ask what it will push out of your schedule and "
                "whether its deadline is really fixed.",
            },
            {},
        },
        // Job Dissatisfaction
        {
            {
                "You seem to be generally content with your job. The tasks, the people and the "
                "conditions of your work appear to suit you, and satisfaction of this kind is a "
                "good buffer against the everyday strains of working life. It is worth knowing "
                "what makes your work satisfying, so that you can hold on to it if your situation "
                "changes.",

                "You are less satisfied with your job than most people. Some part of your work, "
                "whether the tasks themselves, the pay, the outlook or the people, appears to be "
                "a source of frustration for you. Dissatisfaction that lasts drains energy and "
                "motivation and adds to the strain of every other pressure, so it deserves "
                "attention rather than quiet endurance.",

                "Your dissatisfaction with your job is very strong. Work seems to give you little "
                "of what you need from it, and you probably feel frustrated, undervalued or stuck. "
                "Long periods of such discontent go hand in hand with stress and poorer health. "
                "Find out what lies behind these feelings and decide what can be changed: the job, "
                "the way you approach it, or your choice of work.",
            },
            {},
            {
                "Make a list of what you like and what you dislike about your job. Seeing both "
                "sides on paper often shows that the problem is narrower than it feels.",
                "Choose one thing on the list that you could change, and make a plan to change it "
                "within the next month.",
                "Talk with your manager about your workload, your responsibilities or your "
                "outlook. Many problems last only because nobody has raised them.",
                "Look for parts of the work you can make more interesting, such as learning a new "
                "skill or taking on a project that matters to you.",
                "Build good working relationships with colleagues you respect. Support at work "
                "makes most difficulties easier to bear.",
            },
            {
                "Find satisfaction outside work as well, in interests, family and friends, so that "
                "your job is not the only measure of how your life is going.",
                "If you are thinking of a new job or a change of career, career {counsell}ing can "
                "help you weigh your options and plan the move with care.",
            },
        },
        // Competitiveness
        {
            {
                "You are not strongly driven to compete. You seem to judge your work by your own "
                "standards rather than by comparison with others, and you are probably a "
                "cooperative member of a team. Where recognition goes to those who stand out, "
                "however, you may sometimes be overlooked.",

                "You are more competitive than most people. You like to win, to be the best at "
                "what you do and to be seen to be the best. This drive can raise the quality of "
                "your work, but it may also turn colleagues into rivals, make losing hard to accept "
                "and lead you to take on more than you can comfortably carry.",

                "Competition appears to run through almost everything you do. You may treat much "
                "of working life as a contest, feel that you must win even in small matters, and "
                "find it hard to cooperate with people you see as rivals. Competitive {behaviour} "
                "this intense is a strong source of stress, and it can cost you the goodwill and "
                "help of others just when you need them most.",
            },
            {
                "Make your achievements known. Tell your manager about the results you have "
                "reached rather than waiting for them to be noticed.",
                "When competition cannot be avoided, as when you apply for a promotion, prepare for "
                "it as thoroughly as you would for any other important task.",
            },
            {
                "Compete with your own previous best rather than with the people around you.",
                "Look for chances to cooperate, and share the credit for shared work openly and "
                "generously.",
                "Take up pastimes in which winning does not matter, and enjoy them for their own "
                "sake.",
                "When you lose, ask what you can learn from it before you move on, instead of "
                "dwelling on who won.",
            },
            {},
        },
        // Total Type A
        {
            {
                "Taken together, your answers show little of the Type A pattern. You seem to "
                "approach work in an even, unhurried way and to keep its pressures in proportion, "
                "a style that goes with lower levels of stress. The other sections of this report "
                "may still point to single areas that deserve your attention.",

                "Taken together, your answers show more of the Type A pattern than is usual. The "
                "hurry, the drive and the strong reactions it describes are likely to be familiar "
                "to you. Look back over the scales on which you scored highest: they show where "
                "the pattern is strongest in you and where a change of habit would do the most "
                "good.",

                "Taken together, your answers show the Type A pattern very strongly. Most of the "
                "habits this report describes, such as hurrying, hard driving, impatience and "
                "quick anger, appear to be part of your working life. Because the pattern as a "
                "whole places a heavy load on the heart and blood vessels, the advice in this "
                "report matters to you more than to most. Long-standing habits are not easy to "
                "change, so begin with one or two areas and build from there.",
            },
            {},
            {},
            {},
        },
    }},

    /* typeAPattern */
    {
        "The Type A {behaviour} pattern was first described by heart specialists who noticed that "
        "many of their patients shared a way of living: a strong drive to achieve, a constant "
        "sense of being short of time, impatience with delay and a readiness to become irritated "
        "or hostile. People with these traits turned out to develop coronary heart disease more "
        "often than calmer, more easy-going people, who came to be called Type B.",

        "Later studies refined this picture. Not every part of the pattern carries the same risk: "
        "hostility and anger appear to matter most, while hard work and ambition on their own seem "
        "far less harmful. What the harmful parts have in common is that they keep the body's "
        "stress response active for much of the day. The figure on the next page shows how. A "
        "demanding situation, seen as a challenge or a threat, sets off the release of stress "
        "hormones. These raise the heart rate and the blood pressure and change the blood itself, "
        "and over the years the repeated strain injures the walls of the coronary arteries and "
        "helps the plaque that narrows them to build up.",

        "The encouraging side of this work is that Type A habits can be changed. Courses offered "
        "by clinics, workplaces and health {centre}s have shown that people can learn to slow "
        "down, to handle anger differently and to keep work in proportion, and that such changes "
        "lighten the load on the heart. The advice in this report draws on the same methods. You "
        "need not give up your energy or your ambition: the aim is to keep what serves you well "
        "and to let go of the habits that only add strain.",
    },
};

// A string_view over the years member, so it refers to that text rather than owning a copy. It is
// defined after ReportContent in this file, so ReportContent is already initialized when this view
// is taken.
const std::string_view ReportYears = ReportContent.years;

} // namespace zeb
