#!/usr/bin/env python3
"""Writes the schedule forms' layouts (board, play, end, star exchange,
transcript, NPC card and NPC play) under content/.../UI/UIPanel.

Run from the repository root: python3 scripts/content/schedule_layouts.py
The layouts are plain JSON trees; this script only keeps them consistent
(names the forms look up, tutorial targets, sizes on the 720 x 1280 screen)."""
import json
import os

OUT = "content/Assets/GameResources/UI/UIPanel"
BTN = "Assets/GameResources/UIAtlas/Common/BtnYellow.png"
PANEL = "Assets/GameResources/UIAtlas/Common/PanelBg.png"


def rect(pos=(0, 0), size=(100, 40), anchor=(0.5, 0.5), pivot=None, stretch=False):
    if stretch:
        return {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    r = {"anchorMin": list(anchor), "anchorMax": list(anchor), "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def node(name, r, comps=None, children=None, active=True):
    n = {"name": name, "rect": r, "components": comps or []}
    if children:
        n["children"] = children
    if not active:
        n["active"] = False
    return n


def text(name, pos, size, t="", fs=26, align="MiddleCenter", color="#402010FF", anchor=(0.5, 0.5), active=True):
    return node(name, rect(pos, size, anchor), [{"type": "Text", "text": t, "fontSize": fs, "alignment": align,
                                                  "color": color, "raycastTarget": False}], active=active)


def image(name, pos, size, color="#FFFFFFFF", children=None, anchor=(0.5, 0.5), active=True, sprite=None):
    c = {"type": "Image", "color": color}
    if sprite:
        c.update({"sprite": sprite, "imageType": "Sliced", "border": [20, 20, 20, 20]})
    return node(name, rect(pos, size, anchor), [c], children, active)


def button(name, pos, size, label, fs=28, guide=None, children=None, anchor=(0.5, 0.5), color="#F6C64AFF", active=True):
    comps = [{"type": "Image", "color": color, "sprite": BTN, "imageType": "Sliced", "border": [20, 20, 20, 20]},
             {"type": "Button"}]
    if guide:
        comps.append({"type": "GuideTarget", "TargetId": guide})
    kids = [node("Text", rect(stretch=True), [{"type": "Text", "text": label, "fontSize": fs, "alignment": "MiddleCenter",
                                               "color": "#603010FF", "raycastTarget": False}])]
    return node(name, rect(pos, size, anchor), comps, kids + (children or []), active)


def slider(name, pos, size, fill="#E06080FF"):
    return node(name, rect(pos, size), [{"type": "Image", "color": "#E0D8C0FF"},
                                        {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0,
                                         "fillRect": "Fill Area/Fill"}],
                [node("Fill Area", rect(stretch=True), [], [node("Fill", {"anchorMin": [0, 0], "anchorMax": [0, 1],
                                                                          "sizeDelta": [0, 0]},
                                                                 [{"type": "Image", "color": fill,
                                                                   "raycastTarget": False}])])])


def scroll(name, pos, size, template, cell):
    return node(name, rect(pos, size), [{"type": "Image", "color": "#FFFFFF30"},
                                        {"type": "LoopScrollRect", "direction": "Vertical", "cellTemplate": template,
                                         "defaultCellSize": cell, "spacing": 6}],
                [node("Viewport", rect(stretch=True), [{"type": "Mask"}, {"type": "Image", "color": "#FFFFFF01"}],
                      [node("Content", {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                        "anchoredPosition": [0, 0], "sizeDelta": [0, 0]})])])


def form(name, logic, children, pause_bg=None):
    comps = [{"type": "Canvas", "sortingOrder": 0}, {"type": "CanvasGroup", "alpha": 1}, {"type": logic}]
    kids = []
    if pause_bg:
        kids.append(node("Bg", rect(stretch=True), [{"type": "Image", "color": pause_bg}]))
    return node(name, rect(stretch=True), comps, kids + children)


def slot(i, y):
    kids = [
        text("RefScheduleName", (-110, 50), (420, 44), "", 30, "MiddleLeft"),
        text("codition", (-110, 8), (420, 36), "", 22, "MiddleLeft", "#705040FF"),
        text("award", (-110, -32), (420, 36), "", 22, "MiddleLeft", "#A05020FF"),
        node("progress", rect((-110, -68), (420, 30)), [], [text("Text", (0, 0), (420, 30), "", 20, "MiddleLeft",
                                                                  "#806050FF")]),
        button("StartBtn", (225, -20), (170, 76), "开始通告", 26, guide=3 if i == 1 else None),
        image("lockImg", (225, 50), (60, 60), "#50505099", [text("Text", (0, 0), (60, 60), "锁", 26, color="#FFFFFFFF")],
              active=False),
    ]
    comps = [{"type": "Image", "color": "#FFF4E8FF", "sprite": PANEL, "imageType": "Sliced", "border": [24, 24, 24, 24]}]
    if i == 1:
        comps.append({"type": "GuideTarget", "TargetId": 2})
    return node("ScheduleCell%d" % i, rect((0, y), (660, 170)), comps, kids)


def board():
    top = node("Top", rect((0, 520), (720, 160)), [], [
        button("backBtn", (-300, 40), (110, 64), "返回", 26, guide=7),
        text("actionLV", (-150, 50), (140, 36), "0", 22),
        text("singleLV", (-10, 50), (140, 36), "0", 22),
        text("eloquenceLV", (130, 50), (140, 36), "0", 22),
        text("networkLv", (270, 50), (140, 36), "0", 22),
        text("popularityLv", (-200, 0), (300, 36), "", 24, "MiddleLeft"),
        text("curPopularityNum", (100, 0), (300, 36), "", 22, "MiddleLeft"),
        slider("popularitySlider", (-40, -36), (420, 18)),
        button("upLvBtn", (270, -30), (110, 56), "升级", 24),
        node("StaminaBar", rect((-230, -70), (220, 36)), [{"type": "Image", "color": "#FFFFFF40"},
                                                          {"type": "GuideTarget", "TargetId": 6}],
             [text("Text", (0, 0), (220, 36), "体力", 22)]),
    ])
    labels = node("SkillLabels", rect((0, 600), (720, 30)), [], [
        text("a", (-150, 0), (140, 30), "演技", 20, color="#806050FF"),
        text("s", (-10, 0), (140, 30), "唱功", 20, color="#806050FF"),
        text("e", (130, 0), (140, 30), "口才", 20, color="#806050FF"),
        text("n", (270, 0), (140, 30), "人脉", 20, color="#806050FF"),
    ])
    tabs = [button("workBtn", (20, 440), (130, 64), "通告", 26),
            button("npcBtn", (180, 440), (130, 64), "艺人", 26,
                   children=[image("lockImg", (50, 20), (30, 30), "#505050CC", active=False)])]
    main_plot = node("MainPlotCell", rect((0, 320), (660, 150)),
                     [{"type": "Image", "color": "#FDE8F0FF", "sprite": PANEL, "imageType": "Sliced",
                       "border": [24, 24, 24, 24]}],
                     [text("Title", (-250, 48), (140, 36), "主线剧情", 22, color="#C04070FF"),
                      text("RefScheduleName", (20, 44), (360, 44), "", 28, "MiddleLeft"),
                      text("codition", (-110, 0), (420, 34), "", 22, "MiddleLeft", "#705040FF"),
                      text("award", (-110, -40), (420, 34), "", 22, "MiddleLeft", "#A05020FF"),
                      button("StartBtn", (225, -20), (170, 76), "开始剧情", 26)])
    work = node("WorkSchedulePanel", rect(stretch=True), [], [main_plot] + [slot(i + 1, 150 - 185 * i) for i in range(4)] + [
        button("refBtn", (-160, -540), (200, 76), "刷新通告", 26),
        text("refbtntips", (120, -540), (340, 40), "", 22),
    ])
    npc = node("NpcSchedulePanel", rect(stretch=True), [], [scroll("ScrollRect", (0, -80), (680, 1000), "NPCScheduleCell", 186)],
               active=False)
    emergency = node("EmergencyPanel", rect(stretch=True), [], [
        image("mask", (0, 0), (720, 1280), "#0000007D"),
        image("EmergencyEff", (0, 0), (400, 400), "#FFD04080",
              [text("Text", (0, 0), (400, 100), "突发事件！", 48, color="#C02020FF")]),
        node("window", rect((0, 0), (620, 560)), [{"type": "Image", "color": "#F4EEE6FF", "sprite": PANEL,
                                                   "imageType": "Sliced", "border": [24, 24, 24, 24]}], [
            text("Titile", (0, 220), (560, 60), "", 40, color="#C02020FF"),
            text("Brief", (0, 120), (560, 120), "", 26),
            text("Punish", (0, 20), (560, 60), "", 24, color="#A03030FF"),
            text("Countdown", (0, -50), (560, 50), "剩余时间", 22, color="#806050FF"),
            button("StartBtn", (-140, -190), (230, 90), "立即处理", 28),
            button("AdvBtn", (140, -190), (230, 90), "看广告解决", 28),
        ], active=False),
    ], active=False)
    count = text("EmergencyLastTime", (0, -600), (600, 40), "", 24, color="#C02020FF")
    safe = node("SafePanel", rect(stretch=True), [], [labels, top] + tabs + [work, npc, count, emergency])
    return form("ScheduleUIPanel", "ScheduleUIPanel", [safe], pause_bg="#F8F0E4FF")


def play():
    start = node("ScheduleStartWgt", rect((0, 300), (660, 220)),
                 [{"type": "Image", "color": "#FFF4E8F0", "sprite": PANEL, "imageType": "Sliced", "border": [24, 24, 24, 24]}], [
        image("StartBg", (0, 0), (660, 220), "#FFFFFF30"),
        text("ScheduleName", (0, 65), (600, 56), "", 36),
        text("ScheduleTarget", (0, 5), (600, 64), "", 24, color="#705040FF"),
        text("ScheduleAward", (0, -65), (600, 50), "", 22, color="#A05020FF"),
    ])
    choices = node("choicWgt", rect((0, -120), (600, 420)), [], [
        button("ChoicBtn%d" % (k + 1), (0, 150 - 100 * k), (560, 84), "", 26, guide=4 if k == 0 else None, active=False)
        for k in range(4)])
    panel = node("SchedulePanel", rect(stretch=True), [], [
        node("ClickUI", rect((0, -380), (720, 360)), [{"type": "Image", "color": "#00000001"}]),
        text("ScheduleName1", (0, 600), (500, 50), "", 30),
        text("ScheduleSec", (0, 555), (500, 40), "", 24, color="#705040FF"),
        image("ScheduleIcon", (-300, 580), (70, 70), "#FFFFFF00"),
        node("FansTask", rect((300, 580), (10, 10)), []),
        button("ReviewBtn", (280, 480), (120, 60), "回顾", 24),
        button("ReturnBtn", (-280, 480), (120, 60), "退出", 24),
        node("TalkBox", rect((0, -420), (680, 300)), [{"type": "Image", "color": "#FFFFFFE8", "sprite": PANEL,
                                                      "imageType": "Sliced", "border": [24, 24, 24, 24],
                                                      "raycastTarget": False}], [
            text("TalkAbout", (0, 20), (620, 200), "", 28, "UpperLeft"),
        ]),
        image("IconEmoji", (250, -230), (90, 90), "#FFFFFF00"),
        text("CourseAccuracy", (260, 420), (160, 40), "", 24, color="#A05020FF"),
        node("CourseTips", rect((0, 360), (400, 40)), [], [text("Text", (0, 0), (400, 40), "课程进度", 22)], active=False),
        button("NextBtn", (250, -540), (170, 70), "继续", 26),
        choices,
    ])
    safe = node("SafePanel", rect(stretch=True), [], [start, panel])
    return form("SchedulePlayUIPanel", "SchedulePlayUIPanel", [safe], pause_bg="#E8E0F0FF")


def end():
    panel = node("panel", rect((0, 0), (620, 620)), [{"type": "Image", "color": "#F4EEE6FF", "sprite": PANEL,
                                                      "imageType": "Sliced", "border": [24, 24, 24, 24]}], [
        text("Title", (0, 250), (560, 60), "通告完成", 40),
        text("award", (0, 140), (560, 120), "", 26),
        text("money", (0, 50), (560, 60), "", 30, color="#C06010FF"),
        text("StarTitle", (-200, -40), (120, 40), "星星", 24),
        slider("slider", (20, -40), (300, 24), "#F0B020FF"),
        text("slidertext", (230, -40), (100, 40), "0/3", 24),
        button("returnBtn", (-140, -210), (230, 90), "返回", 28, guide=5, active=False),
        button("nextBtn", (140, -210), (230, 90), "下一节", 28, active=False),
    ], active=False)
    eff = image("eff", (0, 0), (420, 420), "#FFE06080", [text("Text", (0, 0), (420, 100), "完成！", 56, color="#C06010FF")],
                active=False)
    return form("ScheduleEndUI", "ScheduleEndUI", [panel, eff])


def default_end():
    panel = node("panel", rect((0, 0), (600, 480)), [{"type": "Image", "color": "#F4EEE6FF", "sprite": PANEL,
                                                      "imageType": "Sliced", "border": [24, 24, 24, 24]}], [
        text("Title", (0, 170), (540, 60), "通告失利", 40, color="#A03030FF"),
        text("Message", (0, 60), (540, 120), "再来一次会不会更好？回到上一个选择需要再消耗体力。", 26),
        button("returnBtn", (-130, -150), (220, 90), "回到选择", 28),
        button("closeBtn", (130, -150), (220, 90), "离开", 28),
    ], active=False)
    eff = image("effGo", (0, 0), (400, 400), "#8080A080", [text("Text", (0, 0), (400, 100), "失利……", 52, color="#404060FF")],
                active=False)
    return form("ScheduleDefaultEndUI", "ScheduleDefaultEndUI", [panel, eff])


def star_exchange():
    panel = node("panel", rect((0, 0), (580, 460)), [{"type": "Image", "color": "#F4EEE6FF", "sprite": PANEL,
                                                      "imageType": "Sliced", "border": [24, 24, 24, 24]}], [
        text("Title", (0, 160), (520, 60), "星星兑换", 40),
        text("Hint", (0, 90), (520, 50), "三颗星星可以兑换一枚服饰碎片", 24, color="#705040FF"),
        text("Award", (0, 20), (520, 60), "", 32, color="#C06010FF"),
        button("ReceiveBtn", (-130, -140), (220, 90), "领取", 28),
        button("AdvBtn", (130, -140), (220, 90), "看广告双倍", 28),
    ])
    return form("StarExchangePanel", "StarExchangePanel", [panel, image("effGo", (0, 0), (10, 10), "#FFFFFF00", active=False)])


def review():
    panel = node("Panel", rect((0, 0), (680, 1100)), [{"type": "Image", "color": "#F4EEE6FF", "sprite": PANEL,
                                                        "imageType": "Sliced", "border": [24, 24, 24, 24]}], [
        text("Title", (0, 510), (500, 60), "通告回顾", 36),
        button("closeBtn", (260, 510), (110, 60), "关闭", 24),
        scroll("scroll", (0, -30), (640, 980), "ScheduleReviewCell", 104),
    ])
    return form("ScheduleReviewUI", "ScheduleReviewUI", [panel])


def npc_card():
    lines = ["NpcLiveLv", "NpcPublicPraise", "NpcSingingSkills", "NpcActingSkills", "NpcEloquenceLV", "NpcNetworkValue"]
    kids = [text("NpcName", (90, 440), (360, 50), "", 30, "MiddleLeft"),
            text("NpcFavor", (90, 390), (360, 44), "", 26, "MiddleLeft", "#C04070FF"),
            image("npcIcon", (-190, 410), (150, 150), "#E8D8E8FF"),
            button("returnBtn", (250, 500), (110, 60), "关闭", 24)]
    for i, n in enumerate(lines):
        kids.append(text(n, (-150 + 300 * (i % 2), 290 - 50 * (i // 2)), (280, 44), "", 24, "MiddleLeft"))
    kids.append(text("EventsTitle", (0, 120), (500, 44), "好感度事件", 28))
    kids.append(scroll("scrollRect", (0, -220), (640, 620), "NPCFavorScheduleCell", 150))
    panel = node("Panel", rect((0, 0), (680, 1100)), [{"type": "Image", "color": "#F4EEE6FF", "sprite": PANEL,
                                                        "imageType": "Sliced", "border": [24, 24, 24, 24]}], kids)
    return form("NpcScheduleInfoPanel", "NpcScheduleInfoPanel", [panel])


def npc_play():
    start = node("ScheduleStartWgt", rect(stretch=True), [{"type": "Image", "color": "#201830F0"},
                                                         {"type": "CanvasGroup", "alpha": 1}], [
        text("ScheduleName", (0, 160), (600, 70), "", 44, color="#FFFFFFFF"),
        text("ScheduleTarget", (0, 60), (600, 90), "", 26, color="#E0D8F0FF"),
        text("ScheduleAward", (0, -40), (600, 60), "", 24, color="#F0C060FF"),
        text("Tap", (0, -300), (600, 50), "点击开始", 26, color="#C0B8D0FF"),
    ])
    talk_box = node("TalkBox", rect((0, -430), (700, 320)), [{"type": "Image", "color": "#FFFFFFE8", "sprite": PANEL,
                                                             "imageType": "Sliced", "border": [24, 24, 24, 24],
                                                             "raycastTarget": False}], [
        text("npcName", (-200, 120), (260, 44), "", 28, "MiddleLeft", "#C04070FF"),
        text("npcTalk", (0, 0), (640, 180), "", 28, "UpperLeft"),
        text("selfName", (200, 120), (260, 44), "", 28, "MiddleRight", "#4060C0FF", active=False),
        text("selfTalk", (0, -10), (640, 180), "", 28, "UpperLeft", active=False),
        image("arrow", (310, -130), (30, 30), "#C04070FF", active=False),
    ])
    play = node("SchedulePlayPanel", rect(stretch=True), [], [
        image("ScheduleBg", (0, 0), (720, 1280), "#D8D0E8FF"),
        image("NpcDrawImage", (-120, 80), (420, 700), "#F0E0F0C0"),
        node("selfImage", rect((160, 80), (380, 680)), [{"type": "Image", "color": "#E0E8F8C0"}], active=False),
        node("clickPanel", rect((0, -200), (720, 880)), [{"type": "Image", "color": "#00000001"}]),
        talk_box,
        node("choiceBtnWgt", rect((0, 80), (600, 420)), [], [
            button("ChoiceBtn%d" % (k + 1), (0, 150 - 100 * k), (560, 84), "", 26, active=False) for k in range(4)]),
        button("nextBtn", (270, 590), (130, 60), "跳过", 24),
        button("reviewBtn", (120, 590), (130, 60), "回顾", 24),
        button("systemBtn", (-30, 590), (130, 60), "设置", 24),
        button("returnBtn", (-270, 590), (130, 60), "退出", 24),
        node("awardPopWgt", rect((0, 300), (500, 300)), [], [
            node("awardPopTemplate", rect((0, 0), (400, 60)), [{"type": "CanvasGroup", "alpha": 1},
                                                               {"type": "Image", "color": "#00000080"}],
                 [text("Text", (0, 0), (400, 60), "", 26, color="#FFE080FF")], active=False)]),
    ], active=False)
    return form("NPCSchedulePlayUIPanel", "NPCSchedulePlayUIPanel", [play, start])


CELLS = "content/Assets/GameResources/UI/UICell"


def cell(name, size, children):
    return {"name": name, "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [0, 0],
                                   "sizeDelta": list(size)},
            "components": [{"type": "Image", "color": "#FFF4E8FF", "sprite": PANEL, "imageType": "Sliced",
                            "border": [24, 24, 24, 24]},
                           {"type": "LayoutElement", "preferredWidth": size[0], "preferredHeight": size[1]}],
            "children": children}


def npc_cell():
    favour = text("npcFavor", (60, 0), (300, 44), "", 24, "MiddleLeft", "#C04070FF")
    favour["components"][0]["raycastTarget"] = True
    return cell("NPCScheduleCell", (680, 180), [
        image("npcIcon", (-250, 0), (140, 140), "#E8D8E8FF"),
        text("npcName", (60, 50), (300, 50), "", 30, "MiddleLeft"),
        favour,
        text("npcRelation", (60, -50), (300, 44), "", 24, "MiddleLeft", "#705040FF"),
        button("scheduleBtn", (250, 0), (140, 76), "约通告", 26),
    ])


def favour_cell():
    return cell("NPCFavorScheduleCell", (640, 150), [
        text("schedulename", (-60, 30), (460, 50), "", 28, "MiddleLeft"),
        text("awardtips", (-60, -30), (460, 44), "", 22, "MiddleLeft", "#A05020FF"),
        image("awardIcon1", (220, 0), (60, 60), "#F0C060FF"),
        image("awardIcon2", (280, 0), (60, 60), "#F0C060FF"),
        node("mask", rect((0, 0), (640, 150)), [{"type": "Image", "color": "#505050C0"}], [
            text("maskname", (0, 25), (600, 44), "", 26, color="#FFFFFFFF"),
            text("maskfavorlimit", (0, -25), (600, 44), "", 22, color="#F0E0E0FF"),
        ]),
    ])


def review_cell():
    return cell("ScheduleReviewCell", (640, 104), [
        node("TalkName", {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [20, -10],
                          "sizeDelta": [200, 36]},
             [{"type": "Text", "text": "", "fontSize": 24, "alignment": "MiddleLeft", "color": "#C04070FF",
               "raycastTarget": False}]),
        node("TalkContent", {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [20, -50],
                             "sizeDelta": [600, 36]},
             [{"type": "Text", "text": "", "fontSize": 26, "alignment": "UpperLeft", "color": "#402010FF",
               "raycastTarget": False}]),
    ])


def main():
    for name, tree in [("NPCScheduleCell", npc_cell()), ("NPCFavorScheduleCell", favour_cell()),
                       ("ScheduleReviewCell", review_cell())]:
        with open(os.path.join(CELLS, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(tree, f, ensure_ascii=False, indent=1)
            f.write("\n")
    for name, tree in [("ScheduleUIPanel", board()), ("SchedulePlayUIPanel", play()), ("ScheduleEndUI", end()),
                       ("ScheduleDefaultEndUI", default_end()), ("StarExchangePanel", star_exchange()),
                       ("ScheduleReviewUI", review()), ("NpcScheduleInfoPanel", npc_card()),
                       ("NPCSchedulePlayUIPanel", npc_play())]:
        with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(tree, f, ensure_ascii=False, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
