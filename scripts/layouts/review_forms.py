#!/usr/bin/env python3
"""Writes the career review's layouts under content/: the review form with
its four tabs (and the story map's templates), the band list, the ending
change form and the list cells of the works, the bands and the band list.

The forms find their children by these names; run it again after changing
the look, and commit the JSON it writes.
"""
import functools

from layoutkit import FULL, centre, image, node, rect, scroll, top_centre, top_left, top_right, write
import layoutkit

INK = layoutkit.INK
SOFT = "#806040FF"

# The review's texts are plain: names and numbers, never markup.
label = functools.partial(layoutkit.label, rich=False)
button = functools.partial(layoutkit.button, rich=False)


# ---- the tree templates, shared by the story map and the works trees ----
# Sizes match SecCell::kWidth/kHeight and ReviewPointCell::kEndWidth/kEndHeight.

def sec_cell(name):
    return node(name, top_centre((0, 0), (240, 96)), [], [
        node("UnLock", FULL, [image("#FFFDF8FF"), {"type": "Button"}]),
        label("Title", rect((0, 0.45), (1, 1), (0, 0), (-16, 0)), "", 26),
        label("Message", rect((0, 0), (1, 0.45), (0, 0), (-16, 0)), "", 24, "#C07A30FF"),
        node("Lock", FULL, [image("#8A8078C0", False)], [label("LockText", rect((0, 0), (1, 0.45)), "未解锁", 22,
                                                              "#FFFFFFFF")]),
        node("isIn", rect((0, 0.5), (0, 0.5), (-42, 0), (72, 34)), [image("#E8605AFF", False)],
             [label("Text", FULL, "当前", 22, "#FFFFFFFF")], active=False),
        node("ChooseFinalEnd", top_right((0, 0), (30, 30)), [image("#F6C64AFF", False)], active=False),
    ], active=False)


def final_end_cell(name):
    return node(name, top_centre((0, 0), (180, 44)), [], [
        node("UnLock", FULL, [image("#6CA8E8FF"), {"type": "Button"}],
             [label("Text", FULL, "设为最终结局", 20, "#FFFFFFFF")]),
        node("Lock", FULL, [image("#B8B0A8FF", False)], [label("Text", FULL, "尚未达成", 20, "#FFFFFFFF")]),
        node("ChooseFinalEnd", FULL, [image("#F6C64AFF")], [label("Text", FULL, "★ 最终结局", 20, "#603010FF")],
             active=False),
    ], active=False)


def point_cell(name):
    return node(name, top_centre((0, 0), (208, 72)), [], [
        node("ChoisePoint", FULL, [], [
            node("ChoiseLock", centre((0, 0), (208, 72)), [image("#DCD4CCFF", False)]),
            node("ChoiseUnLock", centre((0, 0), (208, 72)), [image("#F9D77AFF", False)], active=False),
            label("ChoiseTips", rect((0, 0), (1, 1), (0, 0), (-12, 0)), "", 22),
        ], active=False),
        node("EndPoint", centre((0, 0), (180, 72)), [], [
            node("EndLock", FULL, [image("#C8BEB4FF", False)]),
            node("EndUnLock", FULL, [image("#E89A6CFF", False)], active=False),
            label("EndTips", rect((0, 0), (1, 1), (0, 0), (-12, 0)), "", 22, "#FFFFFFFF"),
        ]),
    ], active=False)


def story_panel():
    body = node("BaseBodyCell", FULL, [], [
        node("Content", rect((0, 1), (1, 1), (0, 0), (0, 853), (0.5, 1)), [image("#EDE4F2FF", False)]),
        label("Missing", centre((0, 0), (600, 80)), "本章地图尚未绘制", 30, SOFT, active=False),
        sec_cell("SecCellTemplate"),
        point_cell("ReviewPointCellTemplate"),
    ], active=False)
    tab = node("BaseSecCell", rect((0, 1), (1, 1), (0, 0), (0, 72), (0.5, 1)), [image("#FFD9CCFF", False)], [
        node("Name", FULL, [image("#00000000"), {"type": "Button"}],
             [label("Text", rect((0, 0), (1, 1), (-44, 0), (-112, 0)), "", 26, INK, "MiddleLeft")]),
        label("Lock", rect((1, 0), (1, 1), (-12, 0), (84, 0), (1, 0.5)), "未解锁", 22, "#A08070FF"),
    ], active=False)
    return node("StoryPanel", FULL, [], [
        label("ChapterTitle", rect((0, 1), (1, 1), (-90, -32), (-220, 56)), "", 34),
        button("ChangeSectionBtn", top_right((-16, -6), (180, 56)), "切换章节", "#F6C64AFF", 26),
        node("BodyList", rect((0, 0), (1, 1), (0, -35), (0, -70)), [], [body]),
        node("Cover", FULL, [image("#F4EEE6FF")], [label("Text", centre((0, 0), (600, 120)),
                                                       "完成序章后开启剧情地图", 30, SOFT)], active=False),
        node("panel", rect((0, 0), (1, 1), (0, -35), (0, -70)), [], [
            node("SecBtnContent", top_right((-16, 0), (360, 0)), [image("#FFF8F0FF", False)], [tab]),
        ], active=False),
    ])


def career_review():
    tabs = [("StoryBtn", "剧情"), ("MagnumOpusBtn", "作品"), ("AnnunciateBtn", "通告"), ("ActivityBtn", "活动")]
    tab_buttons = [button(n, centre((-264 + i * 176, 0), (164, 84)), c, "#E8D8C8FF", 30) for i, (n, c) in enumerate(tabs)]
    works = node("MagnumOpusPanel", FULL, [], [
        scroll("scroll", rect((0, 0), (1, 1), (0, 0), (-20, -10)), "MagnumOpusCell", 220),
        label("Empty", centre((0, 0), (600, 100)), "完成S级通告后，作品会出现在这里", 28, SOFT, active=False),
    ], active=False)
    bands = node("AnnunciatePanel", FULL, [], [
        label("StarTitle", top_left((20, -10), (260, 50)), "已达成好结局", 28, INK, "MiddleLeft"),
        label("starNum", top_left((280, -10), (200, 50)), "0", 30, "#C07A30FF", "MiddleLeft"),
        scroll("scroll", rect((0, 0), (1, 1), (0, -35), (-20, -70)), "AnnunciateReviewCell", 150),
    ], active=False)
    activity = node("ActivityPanel", FULL, [], [label("Text", centre((0, 0), (600, 100)), "活动暂未开放，敬请期待", 30, SOFT)],
                    active=False)
    return node("CareerReviewUI", FULL, [{"type": "Canvas", "sortingOrder": 0}, {"type": "CanvasGroup", "alpha": 1},
                                          {"type": "CareerReviewUI"}], [
        node("Bg", FULL, [image("#F4EEE6FF")]),
        node("SafePanel", FULL, [], [
            node("Top", rect((0, 1), (1, 1), (0, -50), (0, 100)), [image("#E8D8C8FF", False)], [
                label("Title", centre((0, 0), (300, 60)), "生涯回顾", 38),
                label("level", rect((0, 0.5), (0, 0.5), (20, 0), (220, 50), (0, 0.5)), "", 24, SOFT, "MiddleLeft"),
                button("closeBtn", rect((1, 0.5), (1, 0.5), (-16, 0), (110, 64), (1, 0.5)), "关闭", "#D8CCBEFF", 28),
            ]),
            node("Panels", rect((0, 0), (1, 1), (0, 10), (0, -230)), [], [story_panel(), works, bands, activity]),
            node("Tabs", rect((0, 0), (1, 0), (0, 60), (0, 120)), [image("#E8D8C8FF", False)], tab_buttons),
        ]),
    ])


def band_list():
    return node("CareerReviewUI1", FULL, [{"type": "Canvas", "sortingOrder": 0}, {"type": "CanvasGroup", "alpha": 1},
                                           {"type": "CareerReviewUI1"}], [
        node("Bg", FULL, [image("#F4EEE6FF")]),
        node("SafePanel", FULL, [], [
            node("Top", rect((0, 1), (1, 1), (0, -50), (0, 100)), [image("#E8D8C8FF", False)], [
                label("Title", centre((0, 0), (300, 60)), "通告回顾", 38),
                label("level", rect((0, 0.5), (0, 0.5), (20, 0), (220, 50), (0, 0.5)), "", 24, SOFT, "MiddleLeft"),
                node("closeBtn", rect((1, 0.5), (1, 0.5), (-16, 0), (110, 64), (1, 0.5)), [image("#D8CCBEFF"),
                                                                                      {"type": "Button"}],
                     [label("Text", FULL, "返回", 28, "#603010FF")]),
            ]),
            label("CountTitle", top_left((20, -110), (260, 50)), "已达成好结局", 28, INK, "MiddleLeft"),
            label("Count", top_left((280, -110), (200, 50)), "0/0", 30, "#C07A30FF", "MiddleLeft"),
            scroll("scroll", rect((0, 0), (1, 1), (0, -80), (-20, -180)), "CareerReviewUI1Cell", 140),
        ]),
    ])


def change_end():
    return node("ChangeSchEndUI", FULL, [{"type": "Canvas", "sortingOrder": 0}, {"type": "CanvasGroup", "alpha": 1},
                                          {"type": "ChangeSchEndUI"}], [
        node("Bg", centre((0, 0), (560, 380)), [image("#FFF8F0FF")], [
            label("Title", centre((0, 130), (480, 60)), "更换最终结局", 34),
            label("Text", centre((0, 30), (480, 120)), "确定将这个结局设为最终结局吗？\n（消耗1点体力）", 28, SOFT),
            button("YesBtn", centre((-120, -120), (200, 80)), "确定", "#F6C64AFF", 30),
            button("NoBtn", centre((120, -120), (200, 80)), "取消", "#D8CCBEFF", 30),
            button("CloseBtn", top_right((-10, -10), (64, 64)), "×", "#D8CCBEFF", 36),
        ]),
        node("Message", centre((0, 0), (560, 200)), [image("#FFF8F0FF")],
             [label("Text", FULL, "最终结局已更新", 32)], active=False),
    ])


def works_cell():
    return node("MagnumOpusCell", top_left((0, 0), (700, 220)), [image("#FFFFFF00", False),
                                                                 {"type": "LayoutElement", "preferredWidth": 700,
                                                                  "preferredHeight": 220}], [
        node("Card", rect((0, 1), (1, 1), (0, 0), (0, 210), (0.5, 1)), [image("#FFF8F0FF", False)]),
        label("Level", top_left((20, -16), (200, 40)), "", 24, "#C07A30FF", "MiddleLeft"),
        label("TongGaoCellName", top_left((20, -60), (460, 50)), "", 32, INK, "MiddleLeft"),
        label("StarLabel", top_left((20, -124), (110, 40)), "好结局", 24, SOFT, "MiddleLeft"),
        label("starCount", top_left((130, -124), (160, 40)), "", 28, "#C07A30FF", "MiddleLeft"),
        label("grade", top_right((-20, -16), (220, 50)), "", 30, "#D0603AFF", "MiddleRight"),
        label("comment", top_left((300, -124), (160, 40)), "", 24, SOFT, active=False),
        node("treeBtn", top_right((-20, -140), (180, 56)), [image("#F6C64AFF"), {"type": "Button"}], [
            label("Text", rect((0, 0), (1, 1), (-16, 0), (-40, 0)), "结局树", 26, "#603010FF"),
            label("Image", rect((1, 0.5), (1, 0.5), (-24, 0), (30, 30)), "▼", 22, "#603010FF"),
        ]),
        node("m_ContentParent", rect((0, 1), (1, 1), (0, -220), (0, 0), (0.5, 1)), [], [
            label("Missing", top_centre((0, -60), (600, 60)), "这部作品的结局树缺失", 28, SOFT, active=False),
        ], active=False),
        node("m_Content", rect((0.5, 1), (0.5, 1), (0, 0), (700, 830), (0.5, 1)), [image("#EEE6F4FF", False)],
             active=False),
        sec_cell("m_SecCell"),
        final_end_cell("m_FinalEndCell"),
        point_cell("reviewPointCell"),
    ])


def band_cell():
    return node("AnnunciateReviewCell", top_left((0, 0), (700, 150)), [image("#FFFFFF00", False),
                                                                       {"type": "LayoutElement", "preferredWidth": 700,
                                                                        "preferredHeight": 150}], [
        node("Card", rect((0, 1), (1, 1), (0, 0), (0, 140), (0.5, 1)), [image("#FFF8F0FF", False)]),
        label("Name", top_left((20, -16), (400, 50)), "", 34, INK, "MiddleLeft"),
        label("CountLabel", top_left((20, -80), (110, 40)), "好结局", 24, SOFT, "MiddleLeft"),
        label("Count", top_left((130, -80), (200, 40)), "", 28, "#C07A30FF", "MiddleLeft"),
        button("GoBtn", top_right((-20, -40), (150, 60)), "查看", "#F6C64AFF", 28),
        node("Lock", top_left((300, -80), (230, 40)), [], [label("Tip", FULL, "", 22, "#A08070FF", "MiddleLeft")],
             active=False),
    ])


def band_list_cell():
    stars = [node("StarFullCell", top_left((0, 0), (28, 28)), [image("#F6C64AFF", False)], active=False),
             node("StarBlankCell", top_left((0, 0), (28, 28)), [image("#D8CCBEFF", False)], active=False)]
    section = node("ACEndCell", top_left((20, -20), (320, 64)), [image("#FFFDF8FF"), {"type": "Button"}], [
        label("Title", top_left((12, 0), (100, 64)), "", 26, INK, "MiddleLeft"),
        node("StarsList", top_left((120, -18), (190, 28)), [], stars),
        node("StarsListShadow", top_left((0, 0), (0, 0)), [], active=False),
        node("Lock", FULL, [image("#8A8078C0", False)], [label("Text", rect((0.35, 0), (1, 1)), "未解锁", 22,
                                                              "#FFFFFFFF")]),
    ], active=False)
    return node("CareerReviewUI1Cell", top_left((0, 0), (700, 140)), [image("#FFFFFF00", False),
                                                                      {"type": "LayoutElement", "preferredWidth": 700,
                                                                       "preferredHeight": 140}], [
        node("Card", rect((0, 1), (1, 1), (0, 0), (0, 130), (0.5, 1)), [image("#FFF8F0FF", False)]),
        label("level", top_left((20, -12), (160, 36)), "", 22, "#C07A30FF", "MiddleLeft"),
        label("Name", top_left((20, -48), (440, 46)), "", 30, INK, "MiddleLeft"),
        label("count", top_right((-180, -12), (150, 40)), "", 26, "#C07A30FF", "MiddleRight"),
        button("OpenBtn", top_right((-20, -60), (140, 54)), "小节", "#F6C64AFF", 26),
        node("Lock", top_left((20, -96), (400, 30)), [], [label("tips", FULL, "", 22, "#A08070FF", "MiddleLeft")]),
        node("UpBg", rect((0, 1), (1, 1), (0, -140), (0, 0), (0.5, 1)), [image("#F0E8E0FF", False)], [section],
             active=False),
    ])


for folder, name, tree in (("UIPanel", "CareerReviewUI", career_review()), ("UIPanel", "CareerReviewUI1", band_list()),
                           ("UIPanel", "ChangeSchEndUI", change_end()), ("UICell", "MagnumOpusCell", works_cell()),
                           ("UICell", "AnnunciateReviewCell", band_cell()),
                           ("UICell", "CareerReviewUI1Cell", band_list_cell())):
    write(folder, name, tree)
