#!/usr/bin/env python3
"""Writes the story forms' layouts (AVGUI, AVGEndUI, AVGReviewUI) under content/.

The forms find their children by these names; run it again after changing
the look, and commit the JSON it writes.
"""
from layoutkit import FULL, centre, image, label, node, rect, scroll, write
import layoutkit


def button(name, r, caption, color="#F6C64AFF", size=32, **kw):
    return layoutkit.button(name, r, caption, color, size, **kw)


def avgui():
    choices = [button("ChoiceBtn%d" % (i + 1), centre((0, 165 - i * 110), (560, 90)), "", "#FFF4E0F0", 32,
                      active=False) for i in range(4)]
    play = node("AVGPlayPanel", FULL, [], [
        node("clickPanel", FULL, [image("#00000000")]),
        node("NpcDrawImage", centre((0, 120), (480, 760)), [image("#C8B8E0FF", False)], active=False),
        # The performer's portrait, a run-time picture from the model camera.
        node("selfImage", centre((0, 120), (480, 760)),
             [{"type": "RawImage", "color": "#F0C8B8FF", "raycastTarget": False}], active=False),
        node("selfDrawImage", centre((0, 120), (480, 760)), [image("#00000000", False)], active=False),
        node("talkBg", rect((0, 0), (1, 0), (0, 170), (-40, 300), (0.5, 0)), [image("#FFF8F0EE", False)]),
        node("NarratorBg", rect((0, 0), (1, 0), (0, 170), (-40, 300), (0.5, 0)), [image("#302838E6", False)],
             active=False),
        node("npcNameBg", rect((0, 0), (0, 0), (40, 470), (240, 64), (0, 0)), [image("#E89A6CFF", False)],
             [label("npcName", FULL, "", 32, "#FFFFFFFF")], active=False),
        node("selfNameBg", rect((1, 0), (1, 0), (-40, 470), (240, 64), (1, 0)), [image("#6CA8E8FF", False)],
             [label("selfName", FULL, "", 32, "#FFFFFFFF")], active=False),
        node("npcIcon", rect((0, 0), (0, 0), (40, 300), (140, 140), (0, 0)), [image("#E8D0C0FF", False)],
             active=False),
        label("talk", rect((0, 0), (1, 0), (0, 190), (-100, 250), (0.5, 0)), "", 32, "#402010FF", "UpperLeft",
              active=False),
        label("npcTalk", rect((0, 0), (1, 0), (80, 190), (-260, 250), (0.5, 0)), "", 32, "#402010FF", "UpperLeft",
              active=False),
        label("selfTalk", rect((0, 0), (1, 0), (0, 190), (-100, 250), (0.5, 0)), "", 32, "#203050FF", "UpperLeft",
              active=False),
        label("NarratorTalk", rect((0, 0), (1, 0), (0, 190), (-100, 250), (0.5, 0)), "", 32, "#F8F0E8FF",
              "UpperLeft", active=False),
        node("choiceBtnWgt", centre((0, 130), (600, 440)), [], choices),
        button("nextBtn", rect((1, 1), (1, 1), (-30, -40), (120, 64), (1, 1)), "跳过", "#FFFFFFCC", 28),
        button("reviewBtn", rect((1, 1), (1, 1), (-170, -40), (120, 64), (1, 1)), "回顾", "#FFFFFFCC", 28),
        button("systemBtn", rect((1, 1), (1, 1), (-310, -40), (120, 64), (1, 1)), "设置", "#FFFFFFCC", 28),
        button("returnBtn", rect((0, 1), (0, 1), (30, -40), (120, 64), (0, 1)), "退出", "#FFFFFFCC", 28,
               active=False),
        node("bulltchatWgt", rect((0, 1), (0, 1), (20, -120), (420, 160), (0, 1)),
             [image("#FFFFFFB0", False), {"type": "LoopScrollRect", "direction": "Vertical", "cellTemplate": "AVGMessageCell",
                                   "poolSize": 10, "defaultCellSize": 30}, {"type": "BullChat"}],
             [node("Viewport", FULL, [{"type": "Mask"}, image("#FFFFFF01", False)],
                   [node("Content", rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)), [])])], active=False),
        node("awardPopWgt", centre((0, 300), (500, 300)), [],
             [node("AwardPop", centre((0, 0), (460, 70)), [image("#402010CC", False), {"type": "CanvasGroup"}],
                   [label("Text", FULL, "", 32, "#FFE8A0FF")], active=False)]),
    ], active=False)
    start = node("AVGStartWgt", FULL, [image("#201828E0"), {"type": "CanvasGroup", "alpha": 0}], [
        label("AVGName", centre((0, 160), (640, 200)), "", 48, "#FFF4E0FF"),
        label("AVGAward", centre((0, -60), (640, 200)), "", 32, "#FFD890FF"),
        label("TapTip", centre((0, -300), (640, 60)), "点击屏幕开始", 28, "#C8C0D0FF"),
    ])
    root = node("AVGUI", FULL, [{"type": "Canvas", "sortingOrder": 0}, {"type": "CanvasGroup", "alpha": 1},
                                 {"type": "AVGUI"}], [
        node("AVGBg", FULL, [image("#5A6478FF", False), {"type": "CanvasGroup"}]),
        node("SafePanel", FULL, [], [play, start]),
    ])
    return root


def avgend():
    return node("AVGEndUI", FULL, [{"type": "Canvas", "sortingOrder": 0}, {"type": "CanvasGroup", "alpha": 1},
                                    {"type": "AVGEndUI"}], [
        node("mask", rect((0, 0), (1, 1), (0, 0), (2, 2)), [image("#000000A0")]),
        node("Panel", centre((0, 0), (640, 760)), [image("#F4EEE6FF", False)]),
        label("title", centre((0, 300), (580, 90)), "", 40),
        label("award", centre((0, 100), (560, 260)), "", 30, "#604030FF"),
        node("slider", centre((0, -100), (520, 36)),
             [{"type": "Slider", "minValue": 0, "maxValue": 3, "value": 0, "fillRect": "Fill Area/Fill"}],
             [node("Background", FULL, [image("#D8CCBEFF", False)]),
              node("Fill Area", FULL, [], [node("Fill", rect((0, 0), (0, 1)), [image("#F6C64AFF", False)])])]),
        label("slidertext", centre((0, -160), (560, 50)), "", 28, "#806040FF"),
        button("returnBtn", centre((-140, -290), (240, 96)), "返回", "#D8CCBEFF", 34, active=False),
        button("nextBtn", centre((140, -290), (240, 96)), "下一节", "#F6C64AFF", 34, active=False),
    ])


def avgreview():
    return node("AVGReviewUI", FULL, [{"type": "Canvas", "sortingOrder": 0}, {"type": "CanvasGroup", "alpha": 1},
                                       {"type": "AVGReviewUI"}], [
        node("Panel", centre((0, 0), (680, 1100)), [image("#F8F2EAF8", False)]),
        label("Title", centre((0, 500), (500, 70)), "剧情回顾", 40),
        scroll("scroll", centre((0, -30), (640, 940)), "AvgTalkCell", 120, spacing=6, pool=8),
        button("closeBtn", centre((290, 500), (80, 80)), "×", "#D8CCBEFF", 48),
    ])


for name, tree in (("AVGUI", avgui()), ("AVGEndUI", avgend()), ("AVGReviewUI", avgreview())):
    write("UIPanel", name, tree)
